/*
 * Checks the remote dataset catalogue against fixed expectations: how many datasets it holds and,
 * for each, its provider name, field count, last field and that no field name repeats; which
 * datasets are flagged as written; single field flags, sizes, formats, types and text events; and
 * that a method preparing a provider declares each of its arguments as one of that provider's
 * parameters. The tests reach the catalogue only through RemoteDatasets, FindRemoteDataset,
 * FindRemoteDatasetByProvider, the dataset's field lookup and TSM::DeclaredMethods, so no database
 * or server is started.
 */
#include "server/catalogue/catalogue.h"
#include "server/catalogue/tsm_methods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace cadernal {
namespace {

TEST(Catalogue, ThirtyDatasetsWithTheirFieldCountsAndLastFields) {
    const struct {
        const char* dataset;
        size_t fields;
        const char* last;
    } cases[] = {
        {"Cds_SenhaProfConsulta", 4, "SENHA"},
        {"Cds_Senha", 3, "SENHA"},
        {"Cds_Exercicio", 14, "COMPLEMENTO"},
        {"Cds_ProfessorLogado", 8, "SERIALHD"},
        {"Cds_ProfessorLogadoporProf", 6, "SERIALHD"},
        {"Cds_Conceitos", 8, "DESCON"},
        {"Cds_Configuracao", 37, "REGRARECUPERACAO"},
        {"Cds_MateriaProfessor", 26, "FATORNOTA"},
        {"Cds_MateriaProfessorP", 39, "FATORNOTA"},
        {"Cds_MateriaProfessorA", 31, "FATORNOTA"},
        {"Cds_EnturmacaoAluno", 21, "TIPODESCONTO"},
        {"Cds_Remanejamento", 10, "CHAMADA1"},
        {"Cds_AlunoMateria", 8, "STATUS"},
        {"Cds_AlunoMateriaTurma", 8, "STATUS"},
        {"Cds_Aulas", 21, "PONTOC4"},
        {"Cds_AvaliacaoDistribuidaTurma", 41, "SOMA8"},
        {"Cds_AgrupaPresenca", 6, "GERMINADA"},
        {"Cds_AgrupaPresenca1", 6, "ID"},
        {"Cds_PresencaData", 13, "ID_PROFESSOR"},
        {"Cds_Presenca", 14, "STATUS"},
        {"Cds_Conteudo", 12, "STATUS"},
        {"Cds_NotasAvaliacao", 44, "STATUS"},
        {"Cds_FaltasBimestre", 2, "TF"},
        {"Cds_Notas", 23, "NOTAREGRA"},
        {"Cds_NotaFaltas", 9, "STATUS"},
        {"Cds_DigitacaoNotas", 16, "RESULTADO"},
        {"Cds_Entregue", 14, "STATUS"},
        {"Cds_EntregueProfessor", 19, "DATATRAVADO4"},
        {"Cds_ConsultaHorario", 13, "NOMECLATURA"},
        {"Cds_Pendencias", 11, "ALUNOS"},
        {"Cds_MensagemProf", 13, "FECHADO"},
        {"Cds_MensagemNaoVista", 1, "TOTAL"},
    };
    // Comparing the size with the table makes it the full list: a dataset added to the catalogue
    // without a row here fails, as does a row left for a removed one.
    ASSERT_EQ(RemoteDatasets().size(), std::size(cases));
    for (const auto& c : cases) {
        const RemoteDataset* d = FindRemoteDataset(c.dataset);
        ASSERT_NE(d, nullptr) << c.dataset;
        // The provider is "Dsp_" plus the name after its first four characters, so Cds_Presenca
        // gives Dsp_Presenca; every name in the table starts with the four-character "Cds_".
        EXPECT_EQ(d->provider, "Dsp_" + d->name.substr(4));
        EXPECT_EQ(d->fields.size(), c.fields) << c.dataset;
        // back() needs at least one field; every row in the table expects one or more.
        EXPECT_EQ(d->fields.back().def.name, c.last) << c.dataset;
        // insert() returns false in second when the name is already in the set, which is how a
        // repeated field is caught.
        std::set<std::string> names;
        for (const CatalogueField& f : d->fields)
            EXPECT_TRUE(names.insert(f.def.name).second) << c.dataset << " repeats " << f.def.name;
    }
}

// Set equality fails on a written flag missing from a listed dataset and on one set on any other
// dataset.
TEST(Catalogue, TheTwelveWrittenDatasets) {
    std::set<std::string> written;
    for (const RemoteDataset& d : RemoteDatasets())
        if (d.written)
            written.insert(d.name);
    EXPECT_EQ(written,
              (std::set<std::string>{"Cds_Senha", "Cds_ProfessorLogadoporProf", "Cds_Aulas",
                                     "Cds_AvaliacaoDistribuidaTurma", "Cds_PresencaData", "Cds_Presenca",
                                     "Cds_Conteudo", "Cds_NotasAvaliacao", "Cds_Notas", "Cds_NotaFaltas",
                                     "Cds_Entregue", "Cds_MensagemProf"}));
}

TEST(Catalogue, FlagsFormatsAndEventsWhereTheCatalogueListsThem) {
    // Dereferences both lookups, so it expects the dataset and the field to exist in the
    // catalogue.
    const auto field = [](const char* dataset, const char* name) {
        return *FindRemoteDataset(dataset)->field(name);
    };
    EXPECT_TRUE(field("Cds_Aulas", "ID").def.readOnly);
    EXPECT_TRUE(field("Cds_Aulas", "ID").def.key);
    EXPECT_TRUE(field("Cds_MateriaProfessorP", "FECHADO3").def.required);
    // The same field name is required in one dataset and not in another, so flags belong to each
    // dataset's own field, not to the name.
    EXPECT_FALSE(field("Cds_MateriaProfessorA", "FECHADO3").def.required);
    EXPECT_TRUE(field("Cds_EnturmacaoAluno", "CHAMADA").def.notWritten);
    EXPECT_EQ(field("Cds_EnturmacaoAluno", "NOMEALUNO").def.size, 118);
    EXPECT_EQ(field("Cds_EnturmacaoAluno", "DESATIVADO").setTextEvent,
              "Cds_EnturmacaoAlunoDESATIVADOSetText");
    EXPECT_EQ(field("Cds_EnturmacaoAluno", "VALORSERIE").def.displayFormat, "R$ 0.00");
    EXPECT_EQ(field("Cds_Notas", "PONTOS").def.editFormat, "0.00");
    EXPECT_EQ(field("Cds_Notas", "PONTOS").def.displayFormat, "0.0");
    EXPECT_TRUE(field("Cds_AvaliacaoDistribuidaTurma", "AVALIACAO7").def.displayFormat.empty());
    // The STATUS field of Cds_NotasAvaliacao names a handler of Cds_AvaliacaoDistribuidaTurma, so
    // event names are stored as listed rather than built from the dataset and field.
    EXPECT_EQ(field("Cds_NotasAvaliacao", "STATUS").getTextEvent,
              "Cds_AvaliacaoDistribuidaTurmaFECHADOGetText");
    EXPECT_EQ(field("Cds_MensagemProf", "HORA").def.type, ValueType::Time);
    EXPECT_EQ(field("Cds_Conteudo", "CONTEUDO").def.type, ValueType::Memo);
    EXPECT_EQ(FindRemoteDataset("Cds_Presenca")->params.back().type, ValueType::Date);
    EXPECT_EQ(FindRemoteDataset("Cds_ConsultaHorario")->params.front().name, "pTURNO");
    // An unknown provider gives a null pointer, not an exception.
    EXPECT_EQ(FindRemoteDatasetByProvider("Dsp_Inexistente"), nullptr);
}

// The data module opens a prepared dataset with each argument of the preparation set as the
// parameter of that name (fIDTURMA -> pIDTURMA); a dataset without parameters takes everything from
// the preparation.
TEST(Catalogue, APreparedDatasetDeclaresEveryArgumentOfItsPreparationsAsAParameter) {
    for (const MethodInfo& m : TSM::DeclaredMethods()) {
        if (m.prepares.empty())
            continue;
        // Every provider a method prepares has to be in the catalogue; a method naming an unlisted
        // one fails here.
        const RemoteDataset* d = FindRemoteDatasetByProvider(m.prepares);
        ASSERT_NE(d, nullptr) << m.name;
        if (d->params.empty())
            continue;
        // Each argument must match some parameter once mapped by ParameterName; any_of stops at
        // the first match.
        for (const Param& arg : m.args)
            EXPECT_TRUE(std::any_of(d->params.begin(), d->params.end(),
                                    [&](const Param& p) { return p.name == ParameterName(arg.name); }))
                << m.name << " " << arg.name << " is no parameter of " << d->name;
    }
}

} // namespace
} // namespace cadernal

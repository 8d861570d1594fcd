/*
 * Checks the evaluation screens' rules that work apart from the forms: the grid column layout for
 * each note type, the points summary and extra assessments taken from the built sheet, and the
 * decimal formats set on the sheet's fields. The grid test needs no database. The two fixture
 * tests first build the class's sheet with Monta_NotasAvaliacaodaTurma, because the summary, the
 * extras and the formats are all read from that sheet.
 */
#include "evaluation_fixture.h"

#include "evaluation/grid_layout.h"
#include "evaluation/points_summary.h"
#include "evaluation/sheet_builder.h"
#include "evaluation/sheet_display.h"

namespace cadernal::testing {
namespace {

// The table samples the 23 columns: 3 leading columns, then eight Av./Pt. pairs at indexes 3–18
// (Av. 1 at 3, Pt. 8 at 18), then 4 trailing ones, so 3 + 8 × 2 + 4 = 23.
TEST(MontaGrid_Avaliacao, TwentyThreeCentredColumnsOfPointsOrConcepts) {
    const struct {
        size_t coluna; // 0-based
        const char* titulo;
        const char* pontos;
        const char* conceitos;
        int largura;
    } casos[] = {
        {0, "CH", "CHAMADA", "CHAMADA", 16},         {1, "Nome do(a) Aluno(a)", "NOME", "NOME", 240},
        {2, "Situação", "SITUACAO", "SITUACAO", 95}, {3, "Av. 1", "AVALIACAO1", "AVALIACAOC1", 28},
        {4, "Pt. 1", "PONTOS1", "PONTOC1", 30},      {17, "Av. 8", "AVALIACAO8", "AVALIACAOC8", 28},
        {18, "Pt. 8", "PONTOS8", "PONTOC8", 30},     {19, "Total", "NOTATOTAL", "NOTATOTALC", 32},
        {20, "F.T.", "FALTAST", "FALTAST", 29},      {21, "FH", "FECHADO", "FECHADO", 28},
        {22, "LC", "LANCADO", "LANCADO", 28},
    };
    const std::vector<GridColumn> pontos = MontaGrid_Avaliacao("P");
    const std::vector<GridColumn> conceitos = MontaGrid_Avaliacao("C");
    // An empty note type is expected to give the same field names as "C", column by column.
    const std::vector<GridColumn> frequencia = MontaGrid_Avaliacao("");
    ASSERT_EQ(pontos.size(), 23u);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.titulo);
        EXPECT_EQ(pontos[c.coluna].title.toStdString(), c.titulo);
        EXPECT_EQ(pontos[c.coluna].fieldName, c.pontos);
        EXPECT_EQ(conceitos[c.coluna].fieldName, c.conceitos);
        EXPECT_EQ(frequencia[c.coluna].fieldName, c.conceitos) << "any other note type reads the concepts";
        EXPECT_EQ(pontos[c.coluna].width, c.largura);
    }
    // Runs over all 23 columns, not just the sampled ones.
    for (const GridColumn& c : pontos)
        EXPECT_EQ(c.titleAlignment, Qt::AlignCenter) << c.title.toStdString();
}

using ScreenRulesTest = EvaluationTest;

TEST_F(ScreenRulesTest, PointsToDistributeDistributedAndLeftWithTheExtras) {
    const struct {
        const char* name;
        int32_t turma, materia;
        const char* bimestre;
        // The three strings are, in the test name's order, the points to distribute, those
        // distributed and those left. In the cases left equals to-distribute minus distributed,
        // e.g. 10.00 − 0.00 = 10.00.
        PontosdaAvaliacao pontos;
        // The numbers of the assessments counted as extras. In the first case assessment 3 is one,
        // and its points stay outside the 4 + 6 = 10.00 distributed.
        std::vector<int> extras;
    } casos[] = {
        {"the extra is given on top of 4 + 6", kPontos, kGeografia, "1", {"10.00", "10.00", "0.00"}, {3}},
        {"nothing distributed yet", kPontos, kGeografia, "2", {"10.00", "0.00", "10.00"}, {}},
        {"factor 2", kQuebrada, kGeografia, "1", {"20.00", "0.00", "20.00"}, {}},
        {"concepts have no points", kConceitos, kArte, "1", {"", "0.00", "0"}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        const ClassContext ctx = Turma(c.turma, c.materia);
        // The sheet is built first, outside the counted block, so the zero round trips asserted
        // below prove that both calls use only what the build already loaded.
        Monta_NotasAvaliacaodaTurma(dm, ctx, c.bimestre);
        PontosdaAvaliacao p;
        std::vector<int> extras;
        EXPECT_EQ(roundTripsOf([&] {
                      p = Monta_PontosdaAvaliacao(dm, ctx, c.bimestre);
                      extras = AvaliacoesExtras(dm, ctx, c.bimestre);
                  }),
                  0u)
            << "over the sheet's reads";
        EXPECT_EQ(p.TP, c.pontos.TP);
        EXPECT_EQ(p.PD, c.pontos.PD);
        EXPECT_EQ(p.PF, c.pontos.PF);
        EXPECT_EQ(extras, c.extras);
    }
}

TEST_F(ScreenRulesTest, TwoDecimalEntryShowsMarksWithTwoDecimalsAndTheTotalWithOne) {
    const DataSet& folha = dm.Cds_DigitacaoNotaAvaliacao;
    // One decimal first: the formats a two-decimal year sets would stay on the sheet's fields.
    for (const int digito : {1, 2}) {
        SCOPED_TRACE(digito);
        // The setting is written straight into the database before each build, so each pass sees
        // its own value.
        live.school().execute("UPDATE configuracao SET DIGITOAVALIACAO = " + std::to_string(digito) +
                              " WHERE ID = 1;");
        Monta_NotasAvaliacaodaTurma(dm, Turma(kPontos, kGeografia), "1");
        // Keeps the formats the build gives, so the one-decimal pass can check that
        // FormataCasasDaFolha leaves them untouched.
        const FieldDef pontos = folha.FieldByName("PONTOS8").def();
        const FieldDef total = folha.FieldByName("NOTATOTAL").def();
        // Without this guard the two-decimal check could pass even if FormataCasasDaFolha changed
        // nothing.
        ASSERT_NE(pontos.displayFormat, "0.00");
        FormataCasasDaFolha(dm);
        for (const char* campo : {"PONTOS1", "PONTOS8"}) {
            EXPECT_EQ(folha.FieldByName(campo).def().displayFormat,
                      digito == 2 ? "0.00" : pontos.displayFormat);
            EXPECT_EQ(folha.FieldByName(campo).def().editFormat, digito == 2 ? "0.00" : pontos.editFormat);
        }
        EXPECT_EQ(folha.FieldByName("NOTATOTAL").def().displayFormat,
                  digito == 2 ? "0.0" : total.displayFormat);
        EXPECT_EQ(folha.FieldByName("NOTATOTAL").def().editFormat, digito == 2 ? "0.0" : total.editFormat);
    }
}

} // namespace
} // namespace cadernal::testing

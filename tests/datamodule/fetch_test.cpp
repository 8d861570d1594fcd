/*
 * Tests the data module's fetch methods against the fixture's live server and data. Each
 * Cds_Dados_ method fills its named dataset, answers whether rows came and leaves the dataset open
 * even when empty. Further tests count round trips for single and batched fetches and check that a
 * transport failure closes the dataset. They also show that the launch stamps answer true
 * regardless and that the password changes only through Altera_Senha. The cases share one fixture
 * in order, so a later fetch into a dataset replaces its earlier rows.
 */
#include "tests/support/data_module_fixture.h"

#include "server/remote/transport_error.h"

#include <functional>

namespace cadernal::testing {
namespace {

// One fetch: the call, the dataset it fills, the answer it should give and the row count left in
// that dataset.
struct FetchCase {
    const char* name;
    std::function<bool(TDM&)> fetch;
    const char* dataSet;
    bool answer;
    int rows;
};

TEST_F(DataModuleTest, FetchesAnswerWhetherRowsCameAndShowOnlyTheLastFetch) {
    const FetchCase cases[] = {
        {"senha certa", [](TDM& d) { return d.Cds_Dados_VerificaSenha(101, "abc123"); },
         "Cds_SenhaProfConsulta", true, 1},
        {"senha errada", [](TDM& d) { return d.Cds_Dados_VerificaSenha(101, "errada"); },
         "Cds_SenhaProfConsulta", false, 0},
        {"ano letivo", [](TDM& d) { return d.Cds_Dados_Exercicio(1, "2026"); }, "Cds_Exercicio", true, 1},
        {"ano inexistente", [](TDM& d) { return d.Cds_Dados_Exercicio(1, "1990"); }, "Cds_Exercicio", false,
         0},
        {"conceitos do ano", [](TDM& d) { return d.Cds_Dados_Conceitos(1, 1); }, "Cds_Conceitos", true, 2},
        {"matérias do professor", [](TDM& d) { return d.Cds_Dados_MateriasdoProfessorP(1, 1, 101); },
         "Cds_MateriaProfessorP", true, 2},
        {"enturmação da turma", [](TDM& d) { return d.Cds_Dados_EnturmcaoAlunoporTurma(1, 1, 10); },
         "Cds_EnturmacaoAluno", true, 3},
        {"presença de 02/03", [](TDM& d) { return d.Cds_Dados_Presenca(1, 1, 10, 1, "1", Day(2026, 3, 2)); },
         "Cds_Presenca", true, 8},
        {"presença de 04/03 substitui",
         [](TDM& d) { return d.Cds_Dados_Presenca(1, 1, 10, 1, "1", Day(2026, 3, 4)); }, "Cds_Presenca", true,
         3},
        {"presença de dia sem aula",
         [](TDM& d) { return d.Cds_Dados_Presenca(1, 1, 10, 1, "1", Day(2026, 3, 3)); }, "Cds_Presenca",
         false, 0},
        {"presença do bimestre", [](TDM& d) { return d.Cds_Dados_PresencaBimestre(1, 1, 10, 1, "1"); },
         "Cds_Presenca", true, 11},
        {"datas de aula", [](TDM& d) { return d.Cds_Dados_PresencaData(1, 1, 10, 1, "1"); },
         "Cds_PresencaData", true, 3},
        {"conteúdo do dia", [](TDM& d) { return d.Cds_Dados_Conteudo(1, 1, 10, 1, "1", Day(2026, 3, 4)); },
         "Cds_Conteudo", true, 1},
        {"mensagens do ano", [](TDM& d) { return d.Cds_Dados_MensagemProf(1, 101, "2026"); },
         "Cds_MensagemProf", true, 2},
        {"carimbo do professor", [](TDM& d) { return d.Cds_Dados_ProfessorLogadoporProf(101); },
         "Cds_ProfessorLogadoporProf", true, 1},
        // Only the logged teacher's own stamp, though 102 is stamped as well.
        {"professor logado", [](TDM& d) { return d.Cds_Dados_ProfessorLogado(1); }, "Cds_ProfessorLogado",
         true, 1},
    };
    // Each case reads its dataset right after its own fetch. The second attendance day therefore
    // sees 3 rows, not 8 plus 3, because a fetch replaces rows and never appends.
    for (const FetchCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.fetch(dm), c.answer);
        DataSet& ds = dm.dataSet(c.dataSet);
        EXPECT_TRUE(ds.active()) << "a fetch without rows leaves the dataset open and empty";
        EXPECT_EQ(ds.recordCount(), c.rows);
    }
}

TEST_F(DataModuleTest, UnreadMessagesAnswerByTheirTotalNotByTheRow) {
    // The answer comes from the TOTAL column of a single count row. A year without unread messages
    // answers false but still holds that row.
    EXPECT_TRUE(dm.Cds_Dados_MensagemNaoVista(1, 101, "2026"));
    EXPECT_FALSE(dm.Cds_Dados_MensagemNaoVista(1, 101, "2024"));
    EXPECT_EQ(dm.Cds_MensagemNaoVista.recordCount(), 1) << "the count row is there, with TOTAL 0";
}

TEST_F(DataModuleTest, RoundTripsOfPlainAndPreparedFetches) {
    dm.CONEXAO_CLIENT.open();
    // The connection is opened beforehand, so only the fetch itself is counted.
    EXPECT_EQ(roundTripsOf([&] { dm.Cds_Dados_Conceitos(1, 1); }), 1u);
    // the preparation and the open travel together
    EXPECT_EQ(roundTripsOf([&] { dm.Cds_Dados_Presenca(1, 1, 10, 1, "1", Day(2026, 3, 2)); }), 1u);
    EXPECT_EQ(roundTripsOf([&] { dm.Cds_Dados_ProfessorLogado(1); }), 1u);
}

TEST_F(DataModuleTest, FetchesTogetherAreOneRoundTripAndOpenEveryDataset) {
    dm.CONEXAO_CLIENT.open();
    EXPECT_EQ(roundTripsOf([&] {
                  // Inside fetchTogether each call only queues its query and returns false. One
                  // round trip carries all three, after which every dataset holds its rows.
                  dm.fetchTogether([&] {
                      EXPECT_FALSE(dm.Cds_Dados_Conceitos(1, 1)) << "a fetch only takes its place";
                      dm.Cds_Dados_Presenca(1, 1, 10, 1, "1", Day(2026, 3, 2));
                      dm.Cds_Dados_PresencaData(1, 1, 10, 1, "1");
                  });
              }),
              1u);
    EXPECT_EQ(dm.Cds_Conceitos.recordCount(), 2);
    EXPECT_EQ(dm.Cds_Presenca.recordCount(), 8);
    EXPECT_EQ(dm.Cds_PresencaData.recordCount(), 3);
}

TEST_F(DataModuleTest, FailuresReachTheCallerWithTheDatasetClosed) {
    ASSERT_TRUE(dm.Cds_Dados_Presenca(1, 1, 10, 1, "1", Day(2026, 3, 2)));
    // With the server stopped, the next fetches throw TransportError. Cds_Presenca, which was
    // open, ends up closed rather than keeping the earlier rows.
    live.stop();
    EXPECT_THROW(dm.Cds_Dados_Presenca(1, 1, 10, 1, "1", Day(2026, 3, 4)), TransportError);
    EXPECT_FALSE(dm.Cds_Presenca.active());
    EXPECT_THROW(dm.Cds_Dados_Conceitos(1, 1), TransportError);
    EXPECT_FALSE(dm.Cds_Conceitos.active());
}

TEST_F(DataModuleTest, LaunchStampAnswersTrueWhateverTheServerSays) {
    // The stamp methods answer true even when nothing matched, so the answer tells nothing. The
    // stored LANCADO is checked by refetching the distribution.
    EXPECT_TRUE(dm.Grava_LancadoPresenca(1, 1, 10, 1, 1, "4"))
        << "no row of that period: the server answers false";
    EXPECT_TRUE(dm.Grava_LancadoNotasAvaliacao(1, 1, 10, 1, 1, "2"));
    ASSERT_TRUE(dm.Cds_Dados_AvalicaoDistribuidaTurma(1, 1, 10, "2"));
    ASSERT_TRUE(dm.Cds_AvaliacaoDistribuidaTurma.locate("ID_MATERIA", {Value(1)}));
    EXPECT_EQ(dm.Cds_AvaliacaoDistribuidaTurma.FieldByName("LANCADO").asInteger(), 1);
}

// The password changes through the server's method, which checks the current one; the password
// row itself is never written.
TEST_F(DataModuleTest, ThePasswordChangesOnlyThroughTheServersCheck) {
    try {
        dm.Altera_Senha("errada", "nova12");
        ADD_FAILURE() << "a wrong current password was accepted";
    } catch (const ServerError& e) {
        EXPECT_STREQ(e.what(), "Acesso negado: a senha atual não confere; a senha não foi alterada.");
    }

    ASSERT_TRUE(dm.Cds_Dados_Senha(101));
    // The password row is edited locally and applied like any other dataset, to show that the
    // server's provider refuses it.
    dm.Cds_Senha.edit();
    dm.Cds_Senha.FieldByName("SENHA").setAsString("nova12");
    dm.Cds_Senha.post();
    try {
        dm.Aplica(dm.Cds_Senha);
        ADD_FAILURE() << "the password row was written";
    } catch (const ServerError& e) {
        EXPECT_NE(std::string(e.what()).find("A senha não é gravada por Dsp_Senha"), std::string::npos)
            << e.what();
    }
    // The refused apply left the old password in force.
    EXPECT_FALSE(dm.Cds_Dados_VerificaSenha(101, "nova12"));

    // With the right current password the change goes through, and from then on only the new
    // password is accepted.
    EXPECT_TRUE(dm.Altera_Senha("abc123", "nova12"));
    EXPECT_TRUE(dm.Cds_Dados_VerificaSenha(101, "nova12"));
    EXPECT_FALSE(dm.Cds_Dados_VerificaSenha(101, "abc123"));
}

} // namespace
} // namespace cadernal::testing

#include "remote_fixture.h"
#include "server/remote/tsm_client.h"

namespace cadernal {
namespace {

using test::RemoteFixture;

TEST_F(RemoteFixture, EachMethodSendsItsNameAndTypedArgumentsByOrdinal) {
    TSMClient SC(connection);
    const DateTime day = DateTime::fromDate(2026, 5, 4);
    const Value I1(1), I2(2026), I3(30), I4(40);
    struct Case {
        const char* method;
        std::function<void()> call;
        std::vector<Value> args;
    };
    const std::vector<Case> cases = {
        {"Grava_LancadoPresenca",
         [&] { EXPECT_TRUE(SC.Grava_LancadoPresenca(1, 2026, 30, 40, 1, "2")); },
         {I1, I2, I3, I4, Value(1), Value("2")}},
        {"Grava_LancadoNotasAvaliacao",
         [&] { SC.Grava_LancadoNotasAvaliacao(1, 2026, 30, 40, 0, "R"); },
         {I1, I2, I3, I4, Value(0), Value("R")}},
        {"Deleta_NotasMateriaBimestre",
         [&] { EXPECT_FALSE(SC.Deleta_NotasMateriaBimestre(1, 2026, 30, 40, "3")); },
         {I1, I2, I3, I4, Value("3")}},
        {"Cds_Dados_Presenca",
         [&] { SC.Cds_Dados_Presenca(1, 2026, 30, 40, "1", day); },
         {I1, I2, I3, I4, Value("1"), Value(day, ValueType::DateTime)}},
        {"Cds_Dados_PresencaBimestre",
         [&] { SC.Cds_Dados_PresencaBimestre(1, 2026, 30, 40, "4"); },
         {I1, I2, I3, I4, Value("4")}},
        {"Cds_Dados_PresencaData",
         [&] { SC.Cds_Dados_PresencaData(1, 2026, 30, 40, "F"); },
         {I1, I2, I3, I4, Value("F")}},
        {"Cds_Dados_HorarioProfessor",
         [&] { SC.Cds_Dados_HorarioProfessor(1, 2026, 101, "M", ""); },
         {I1, I2, Value(101), Value("M"), Value("")}},
        {"Cds_Dados_Conteudos",
         [&] { SC.Cds_Dados_Conteudos(1, 2026, 30, 40, "2", day); },
         {I1, I2, I3, I4, Value("2"), Value(day, ValueType::DateTime)}},
        {"Cds_Dados_ConteudosBimestre",
         [&] { SC.Cds_Dados_ConteudosBimestre(1, 2026, 30, 40, "O"); },
         {I1, I2, I3, I4, Value("O")}},
        {"Cds_Dados_ProfessorLogado", [&] { SC.Cds_Dados_ProfessorLogado(1); }, {I1}},
        {"Cds_Dados_ProfessorLogadoporProf", [&] { SC.Cds_Dados_ProfessorLogadoporProf(102); }, {Value(102)}},
        {"GeradordeID", [&] { EXPECT_EQ(SC.GeradordeID("CE_PRESENCA"), 1); }, {Value("CE_PRESENCA")}},
        {"EchoString", [&] { EXPECT_EQ(SC.EchoString(""), ""); }, {Value("")}},
        {"ReverseString", [&] { EXPECT_EQ(SC.ReverseString("abc"), "cba"); }, {Value("abc")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        c.call();
        EXPECT_EQ(log->lastName, c.method);
        EXPECT_EQ(log->lastArgs, c.args);
    }
    EXPECT_EQ(SC.preparations(), static_cast<int>(cases.size()));
}

TEST_F(RemoteFixture, TwoCallsOnOneProxyPrepareOnceAndCostOneRoundTripEach) {
    connection.open();
    TSMClient SC(connection);
    const uint64_t before = connection.roundTrips();
    EXPECT_EQ(SC.GeradordeID("CE_NOTAS"), 1);
    EXPECT_EQ(SC.GeradordeID("CE_NOTAS"), 2);
    EXPECT_EQ(SC.preparations(), 1);
    EXPECT_EQ(connection.roundTrips() - before, 2u);
}

TEST_F(RemoteFixture, AServerErrorLeavesTheProxyUsable) {
    TSMClient SC(connection);
    EXPECT_THROW(SC.GeradordeID("FALHA"), ServerError);
    EXPECT_EQ(SC.GeradordeID("CE_CONTEUDO"), 1);
    EXPECT_EQ(SC.preparations(), 1);
}

} // namespace
} // namespace cadernal

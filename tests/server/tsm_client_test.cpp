/*
 * Checks TSMClient in two ways. The concept `Calls` and its static_asserts prove at compile time
 * that a call with a missing or extra argument, a wrong type, a narrowing integer or an undeclared
 * method does not compile. The runtime tests on RemoteFixture check that each TSM method sends its
 * name and its arguments in order, that repeated calls to one method prepare once, and that a
 * ServerError leaves the proxy usable.
 */
#include "remote_fixture.h"
#include "server/remote/tsm_client.h"

namespace cadernal {
namespace {

using test::RemoteFixture;

// A call compiles only when it agrees with the method's declaration: each refused call below would
// otherwise reach the server as a wrong request.
template <typename M, typename... Given>
concept Calls = requires(TSMClient& SC, const Given&... args) {
    // The requires expression only has to compile; nothing is run.
    SC.call<M>(args...);
};
// Built like TSM's methods but not declared among them, so a call to it must not compile.
struct Undeclared : ServerMethod<"Undeclared", MethodAccess::Teacher, bool> {};

static_assert(Calls<TSM::GeradordeID, std::string>);
static_assert(Calls<TSM::Cds_Dados_Presenca, int, int, int, int, const char*, DateTime>);
static_assert(!Calls<TSM::GeradordeID>, "an argument missing");
static_assert(!Calls<TSM::GeradordeID, std::string, std::string>, "an argument too many");
static_assert(!Calls<TSM::GeradordeID, int32_t>, "an integer for a text");
static_assert(!Calls<TSM::Cds_Dados_Presenca, int, int, int, int, std::string, std::string>,
              "a text for a date");
// An int64_t in the first slot is refused, since it would narrow into the declared integer.
static_assert(!Calls<TSM::Grava_LancadoPresenca, int64_t, int, int, int, int, std::string>,
              "a narrowed integer");
static_assert(!Calls<Undeclared>, "a method TSM does not declare");
// GeradordeID's result comes back typed as int32_t.
static_assert(std::is_same_v<decltype(std::declval<TSMClient&>().call<TSM::GeradordeID>("")), int32_t>);

TEST_F(RemoteFixture, EachMethodSendsItsNameAndTypedArgumentsByOrdinal) {
    TSMClient SC(connection);
    const DateTime day = DateTime::fromDate(2026, 5, 4);
    // The leading arguments most methods share.
    const Value I1(1), I2(2026), I3(30), I4(40);
    struct Case {
        const char* method;
        std::function<void()> call;
        std::vector<Value> args;
    };
    const std::vector<Case> cases = {
        {"Grava_LancadoPresenca",
         [&] { EXPECT_TRUE(SC.call<TSM::Grava_LancadoPresenca>(1, 2026, 30, 40, 1, "2")); },
         {I1, I2, I3, I4, Value(1), Value("2")}},
        {"Grava_LancadoNotasAvaliacao",
         [&] { SC.call<TSM::Grava_LancadoNotasAvaliacao>(1, 2026, 30, 40, 0, "R"); },
         {I1, I2, I3, I4, Value(0), Value("R")}},
        {"Deleta_NotasMateriaBimestre",
         [&] { EXPECT_FALSE(SC.call<TSM::Deleta_NotasMateriaBimestre>(1, 2026, 30, 40, "3")); },
         {I1, I2, I3, I4, Value("3")}},
        {"Cds_Dados_Presenca",
         [&] { SC.call<TSM::Cds_Dados_Presenca>(1, 2026, 30, 40, "1", day); },
         {I1, I2, I3, I4, Value("1"), Value(day, ValueType::DateTime)}},
        {"Cds_Dados_PresencaBimestre",
         [&] { SC.call<TSM::Cds_Dados_PresencaBimestre>(1, 2026, 30, 40, "4"); },
         {I1, I2, I3, I4, Value("4")}},
        {"Cds_Dados_PresencaData",
         [&] { SC.call<TSM::Cds_Dados_PresencaData>(1, 2026, 30, 40, "F"); },
         {I1, I2, I3, I4, Value("F")}},
        {"Cds_Dados_HorarioProfessor",
         [&] { SC.call<TSM::Cds_Dados_HorarioProfessor>(1, 2026, 101, "M", ""); },
         {I1, I2, Value(101), Value("M"), Value("")}},
        {"Cds_Dados_Conteudos",
         [&] { SC.call<TSM::Cds_Dados_Conteudos>(1, 2026, 30, 40, "2", day); },
         {I1, I2, I3, I4, Value("2"), Value(day, ValueType::DateTime)}},
        {"Cds_Dados_ConteudosBimestre",
         [&] { SC.call<TSM::Cds_Dados_ConteudosBimestre>(1, 2026, 30, 40, "O"); },
         {I1, I2, I3, I4, Value("O")}},
        {"Cds_Dados_ProfessorLogado", [&] { SC.call<TSM::Cds_Dados_ProfessorLogado>(1); }, {I1}},
        {"Cds_Dados_ProfessorLogadoporProf",
         [&] { SC.call<TSM::Cds_Dados_ProfessorLogadoporProf>(102); },
         {Value(102)}},
        {"GeradordeID",
         [&] { EXPECT_EQ(SC.call<TSM::GeradordeID>("CE_PRESENCA"), 1); },
         {Value("CE_PRESENCA")}},
        {"EchoString", [&] { EXPECT_EQ(SC.call<TSM::EchoString>(""), ""); }, {Value("")}},
        {"ReverseString", [&] { EXPECT_EQ(SC.call<TSM::ReverseString>("abc"), "cba"); }, {Value("abc")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        c.call();
        EXPECT_EQ(log->lastName, c.method);
        EXPECT_EQ(log->lastArgs, c.args);
    }
    // Each of the 14 methods is called once and prepared once; the next test shows that repeating
    // a method adds no preparation.
    EXPECT_EQ(SC.preparations(), static_cast<int>(cases.size()));
}

TEST_F(RemoteFixture, TwoCallsOnOneProxyPrepareOnceAndCostOneRoundTripEach) {
    connection.open();
    TSMClient SC(connection);
    const uint64_t before = connection.roundTrips();
    EXPECT_EQ(SC.call<TSM::GeradordeID>("CE_NOTAS"), 1);
    // The service's generator counts up per name from 1, so the second call returns 2.
    EXPECT_EQ(SC.call<TSM::GeradordeID>("CE_NOTAS"), 2);
    EXPECT_EQ(SC.preparations(), 1);
    // The connection was opened first, so two calls cost two round trips; the preparation adds
    // none.
    EXPECT_EQ(connection.roundTrips() - before, 2u);
}

TEST_F(RemoteFixture, AServerErrorLeavesTheProxyUsable) {
    TSMClient SC(connection);
    // "FALHA" makes the service fail; a fresh name afterwards starts at 1, and the preparation is
    // still the same single one.
    EXPECT_THROW(SC.call<TSM::GeradordeID>("FALHA"), ServerError);
    EXPECT_EQ(SC.call<TSM::GeradordeID>("CE_CONTEUDO"), 1);
    EXPECT_EQ(SC.preparations(), 1);
}

} // namespace
} // namespace cadernal

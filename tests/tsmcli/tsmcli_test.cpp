/*
 * Runs tsmcli in process against a test server and checks what it prints and the status it
 * returns. TsmcliTest puts the port and the connection password options in front of each command
 * and keeps one pair of output streams, which tests clear between runs. The failure cases show two
 * statuses: 1 when a command reaches, or tries to reach, a server and fails, and 2 for a mistake
 * on the command line. Help and the teacher login are tested apart from that fixture.
 */
#include "../server/remote_fixture.h"
#include "tests/support/live_school.h"
#include "tsmcli/tsmcli.h"

#include <cstdlib>
#include <sstream>

namespace cadernal {
namespace {

// Runs tsmcli against the fixture's server and keeps what it printed.
struct TsmcliTest : test::RemoteFixture {
    // Shared by every run() in a test: output adds up across calls unless a test empties it with
    // str("").
    std::ostringstream out, err;
    std::istringstream in;
    // The fixture's server takes user "cadernal" with password "segredo".
    int run(std::vector<std::string> args) {
        // The password travels through an environment variable named by --auth-password-env. The
        // test's own arguments come after these options, so a repeated option in them is the one
        // tsmcli uses, as the "unset password variable" case expects.
        setenv("TSMCLI_TEST_AUTH", "segredo", 1);
        args.insert(args.begin(),
                    {"--port", std::to_string(server->port()), "--auth-password-env", "TSMCLI_TEST_AUTH"});
        return runTsmcli(args, out, err, in);
    }
};

TEST_F(TsmcliTest, CallPrintsEachResultOnItsOwnLineAndSendsTypedArguments) {
    // Each argument is "type:value". An empty value after "text:" gives empty text, and "null:"
    // gives a null Value. The date is day first: 02/03/2026 becomes fromDate(2026, 3, 2). Currency
    // 7.5 is 75000 units, so one unit is 1/10000. Empty text and null both print as an empty line.
    ASSERT_EQ(run({"call", "Echo", "integer:7", "text:", "date:02/03/2026", "currency:7.5", "null:"}), 0)
        << err.str();
    EXPECT_EQ(out.str(), "7\n\n02/03/2026\n7.5\n\n");
    // lastArgs is the fixture's record of the arguments the server received, so this checks what
    // was sent and not only what was printed.
    EXPECT_EQ(log->lastArgs,
              (std::vector<Value>{Value(7), Value(""), Value::date(DateTime::fromDate(2026, 3, 2)),
                                  Value(Currency::fromUnits(75000)), Value()}));
}

TEST_F(TsmcliTest, ParamsPrintsNameAndTypeALine) {
    ASSERT_EQ(run({"params", "Dsp_Rows"}), 0) << err.str();
    // One tab-separated "name<TAB>type" line for each parameter, in the provider's order.
    EXPECT_EQ(out.str(), "pCOUNT\tinteger\npNOME\ttext\n");
}

TEST_F(TsmcliTest, OpenPrintsFieldNamesThenRowsAsTextOrJson) {
    ASSERT_EQ(run({"open", "Dsp_Rows", "pCOUNT=integer:2"}), 0) << err.str();
    // The text form prints a header of field names, then one tab-separated line per row. Currency
    // prints short (0.25) and dates print as dd/mm/yyyy. In JSON the same currency has four
    // decimals (0.2500) and the date is ISO 8601 with milliseconds.
    EXPECT_EQ(out.str(), "ID\tNOME\tNOTA\tDATAAULA\n"
                         "1\tALUNO 1\t0.25\t03/03/2026\n"
                         "2\tALUNO 2\t0.5\t04/03/2026\n");
    out.str("");
    ASSERT_EQ(run({"open", "Dsp_Rows", "pCOUNT=integer:1", "--json"}), 0) << err.str();
    EXPECT_EQ(out.str(), "{\"fields\":[{\"name\":\"ID\",\"type\":\"integer\",\"size\":0},"
                         "{\"name\":\"NOME\",\"type\":\"text\",\"size\":100},"
                         "{\"name\":\"NOTA\",\"type\":\"currency\",\"size\":0},"
                         "{\"name\":\"DATAAULA\",\"type\":\"datetime\",\"size\":0}],"
                         "\"rows\":[[1,\"ALUNO 1\",0.2500,\"2026-03-03T00:00:00.000\"]]}\n");
}

TEST_F(TsmcliTest, FailuresExitWithTheirMessage) {
    // Each case holds a trace name, the arguments, the expected status and a piece of text that
    // standard error must contain.
    const std::vector<std::tuple<const char*, std::vector<std::string>, int, const char*>> cases = {
        {"server error", {"call", "Fail"}, 1, "Falha simulada na gravação"},
        {"unknown provider", {"open", "Dsp_Nada"}, 1, "Dsp_Nada"},
        {"refused credentials", {"--auth-user", "outro", "call", "Echo"}, 1, "senha de conexão"},
        {"unset password variable",
         {"--auth-password-env", "TSMCLI_NAO_DEFINIDA", "call", "Echo"},
         2,
         "TSMCLI_NAO_DEFINIDA"},
        {"teacher not a number", {"--login", "ana", "call", "Echo"}, 2, "ana"},
        {"bad typed value", {"call", "Echo", "integer:sete"}, 2, "sete"},
        {"unknown type", {"call", "Echo", "inteiro:7"}, 2, "inteiro"},
        {"unknown command", {"apaga", "Dsp_Rows"}, 2, "apaga"},
        {"missing target", {"call"}, 2, "informe"},
        {"password variable without its name",
         {"call", "Echo", "--auth-password-env"},
         2,
         "falta o valor de --auth-password-env"},
    };
    for (const auto& [name, args, status, mentions] : cases) {
        SCOPED_TRACE(name);
        // Only err is emptied on each pass. out keeps adding up, which no case here checks.
        err.str("");
        EXPECT_EQ(run(args), status);
        EXPECT_NE(err.str().find(mentions), std::string::npos) << err.str();
    }
    std::ostringstream o, e;
    // Uses its own streams and no fixture options. The test expects nothing to be listening on
    // port 1, so the connection fails with status 1.
    EXPECT_EQ(runTsmcli({"--port", "1", "call", "Echo"}, o, e, in), 1);
    EXPECT_NE(e.str().find("Servidor desconectado"), std::string::npos) << e.str();
}

TEST(TsmcliHelp, PrintsTheUsageOnStandardOutputAndSucceeds) {
    // The third case puts --help after a full command aimed at an unreachable port. It still
    // succeeds with empty standard error, so help is honoured before any connection is tried.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"--port", "1", "open", "Dsp_Nada", "--help"}}) {
        SCOPED_TRACE(args.front());
        std::ostringstream out, err;
        std::istringstream in;
        EXPECT_EQ(runTsmcli(args, out, err, in), 0);
        EXPECT_TRUE(out.str().starts_with("Uso: tsmcli")) << out.str();
        EXPECT_NE(out.str().find("--help"), std::string::npos);
        EXPECT_EQ(err.str(), "") << "nothing was tried, so nothing failed";
    }
}

// --login against the real school: the teacher's password from TSMCLI_PASSWORD, else standard input.
TEST(TsmcliLogin, ChecksTheTeachersPasswordBeforeTheCommand) {
    testing::LiveSchool live;
    const std::vector<std::string> attendance = {"open",
                                                 "Dsp_Presenca",
                                                 "pIDEMPRESA=integer:1",
                                                 "pIDEXERCICIO=integer:1",
                                                 "pIDTURMA=integer:10",
                                                 "pIDMATERIA=integer:1",
                                                 "pBIMESTRE=text:1"};
    // The login options go between the port and the attendance command, and `typed` becomes
    // standard input. `printed` joins stdout and stderr so each check can search either one.
    const auto run = [&](std::vector<std::string> login, const char* typed, std::string& printed) {
        std::vector<std::string> args = {"--port", std::to_string(live.port())};
        args.insert(args.end(), login.begin(), login.end());
        args.insert(args.end(), attendance.begin(), attendance.end());
        std::ostringstream out, err;
        std::istringstream in(typed);
        const int status = runTsmcli(args, out, err, in);
        printed = out.str() + err.str();
        return status;
    };
    std::string printed;
    // Cleared so the password is read from the typed input, in case an earlier test left the
    // variable set.
    unsetenv("TSMCLI_PASSWORD");
    EXPECT_EQ(run({"--login", "101"}, "abc123\n", printed), 0) << printed;
    EXPECT_NE(printed.find("ID_ALUNO"), std::string::npos) << printed;
    EXPECT_EQ(run({"--login", "101"}, "errada\n", printed), 1);
    EXPECT_NE(printed.find("Professor ou senha inválidos."), std::string::npos) << printed;
    // With no --login, the provider refuses the request, which shows that this data needs a
    // logged-in teacher.
    EXPECT_EQ(run({}, "", printed), 1);
    EXPECT_NE(printed.find("Acesso negado"), std::string::npos) << printed;
    setenv("TSMCLI_PASSWORD", "abc123", 1);
    // With TSMCLI_PASSWORD set, the wrong typed password is ignored, so the variable takes
    // precedence over standard input.
    EXPECT_EQ(run({"--login", "101"}, "errada\n", printed), 0) << printed;
    // Unset again so later tests in the same process do not inherit it.
    unsetenv("TSMCLI_PASSWORD");
}

} // namespace
} // namespace cadernal

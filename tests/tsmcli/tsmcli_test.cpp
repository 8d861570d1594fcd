#include "../server/remote_fixture.h"
#include "tsmcli/tsmcli.h"

#include <sstream>

namespace cadernal {
namespace {

// Runs tsmcli against the fixture's server and keeps what it printed.
struct TsmcliTest : test::RemoteFixture {
    std::ostringstream out, err;
    int run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--port", std::to_string(server->port())});
        return runTsmcli(args, out, err);
    }
};

TEST_F(TsmcliTest, CallPrintsEachResultOnItsOwnLineAndSendsTypedArguments) {
    ASSERT_EQ(run({"call", "Echo", "integer:7", "text:", "date:02/03/2026", "currency:7.5", "null:"}), 0)
        << err.str();
    EXPECT_EQ(out.str(), "7\n\n02/03/2026\n7.5\n\n");
    EXPECT_EQ(log->lastArgs,
              (std::vector<Value>{Value(7), Value(""), Value::date(DateTime::fromDate(2026, 3, 2)),
                                  Value(Currency::fromUnits(75000)), Value()}));
}

TEST_F(TsmcliTest, ParamsPrintsNameAndTypeALine) {
    ASSERT_EQ(run({"params", "Dsp_Rows"}), 0) << err.str();
    EXPECT_EQ(out.str(), "pCOUNT\tinteger\npNOME\ttext\n");
}

TEST_F(TsmcliTest, OpenPrintsFieldNamesThenRowsAsTextOrJson) {
    ASSERT_EQ(run({"open", "Dsp_Rows", "pCOUNT=integer:2"}), 0) << err.str();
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
    const std::vector<std::tuple<const char*, std::vector<std::string>, int, const char*>> cases = {
        {"server error", {"call", "Fail"}, 1, "Falha simulada na gravação"},
        {"unknown provider", {"open", "Dsp_Nada"}, 1, "Dsp_Nada"},
        {"refused credentials", {"--user", "cadernal", "--password", "x", "call", "Echo"}, 1, "senha"},
        {"bad typed value", {"call", "Echo", "integer:sete"}, 2, "sete"},
        {"unknown type", {"call", "Echo", "inteiro:7"}, 2, "inteiro"},
        {"unknown command", {"apaga", "Dsp_Rows"}, 2, "apaga"},
        {"missing target", {"call"}, 2, "informe"},
    };
    for (const auto& [name, args, status, mentions] : cases) {
        SCOPED_TRACE(name);
        err.str("");
        EXPECT_EQ(run(args), status);
        EXPECT_NE(err.str().find(mentions), std::string::npos) << err.str();
    }
    std::ostringstream o, e;
    EXPECT_EQ(runTsmcli({"--port", "1", "call", "Echo"}, o, e), 1);
    EXPECT_NE(e.str().find("Servidor desconectado"), std::string::npos) << e.str();
}

} // namespace
} // namespace cadernal

// Two instances of the school's server over one database, the client's "HostName" naming both:
// a teacher whose instance dies goes on at the other without logging in again, and an action
// whose answer was lost with its instance is applied once.
#include "server/remote/server_addresses.h"
#include "server/remote/transport_error.h"
#include "tests/support/data_module_fixture.h"
#include "tests/support/link_cutter.h"

#include <gtest/gtest.h>

namespace cadernal::testing {
namespace {

TEST(ServerAddresses, ListsEveryInstanceWithItsPort) {
    const struct {
        const char* hosts;
        std::vector<ServerAddress> expected;
    } cases[] = {
        {"escola", {{"escola", "211"}}},
        {" escola1 , escola2:2111 ", {{"escola1", "211"}, {"escola2", "2111"}}},
        {"[fd00::5]:2111,fd00::6", {{"fd00::5", "2111"}, {"fd00::6", "211"}}},
        {"[::1]", {{"::1", "211"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseServerAddresses(c.hosts, "211"), c.expected) << c.hosts;

    for (const char* wrong : {"", "escola1,,escola2", "escola:porta", "escola:70000", "[fd00::5", ":2111"})
        EXPECT_THROW(ParseServerAddresses(wrong, "211"), TransportError) << wrong;
}

// The fixture's school served twice; the data module logged in at the first instance with the
// resume token of a login.
struct TwoInstances : DataModuleTest {
    std::unique_ptr<School> otherSchool = School::open(live.school().path(), TestSchool::FastHashing());
    std::unique_ptr<TcpServer> other = LiveSchool::serve(*otherSchool);

    void SetUp() override {
        DataModuleTest::SetUp();
        dm.CONEXAO_CLIENT.close();
        nameInstances(live.port());
        LiveSchool::logIn(dm.CONEXAO_CLIENT);
        TakeResumeToken();
    }
    // The first instance at `firstPort` (the server's own or a relay's), the second after it.
    void nameInstances(uint16_t firstPort) {
        dm.CONEXAO_CLIENT.setParam("HostName", "127.0.0.1:" + std::to_string(firstPort) +
                                                   ", 127.0.0.1:" + std::to_string(other->port()));
    }
    // Takes the next presence key in one action; answers it.
    int32_t nextKey() {
        ServerAction action = dm.beginAction();
        const size_t step = action.call<TSM::GeradordeID>(std::string("CE_PRESENCA"));
        action.send();
        return action.result<TSM::GeradordeID>(step);
    }
    int64_t storedKey() {
        return live.school()
            .storage()
            ->query("SELECT VALOR FROM gerador WHERE NOME = 'CE_PRESENCA'")
            .rows.at(0)
            .at(0)
            .asInteger();
    }
};

TEST_F(TwoInstances, ATeacherWhoseInstanceDiesGoesOnAtTheOtherAsTheSameLogin) {
    const int32_t first = nextKey();
    live.stop();
    EXPECT_EQ(nextKey(), first + 1) << "the teacher's action, resumed at the other instance";
    EXPECT_FALSE(dm.CONEXAO_CLIENT.loginLost());
    EXPECT_EQ(storedKey(), first + 1);
}

TEST_F(TwoInstances, AnActionWhoseAnswerDiedWithItsInstanceIsAppliedOnceByTheOther) {
    const int32_t before = nextKey();
    LinkCutter line(live.port());
    dm.CONEXAO_CLIENT.close();
    nameInstances(line.port());
    // The first instance stores the action and the answer never arrives, twice: the save fails.
    line.cutNextWrites(CutPoint::AfterReply, 2);
    EXPECT_THROW(nextKey(), TransportError);
    EXPECT_EQ(storedKey(), before + 1);

    live.stop();
    EXPECT_EQ(nextKey(), before + 1) << "sent again, the action is answered from its first storing";
    EXPECT_EQ(storedKey(), before + 1) << "and not applied twice";
}

TEST_F(TwoInstances, NoInstanceAnsweringNamesEveryAddressTried) {
    live.stop();
    other->stop();
    dm.CONEXAO_CLIENT.close();
    try {
        nextKey();
        FAIL() << "no instance answers";
    } catch (const TransportError& e) {
        const std::string message = e.what();
        EXPECT_TRUE(message.starts_with("Servidor desconectado: nenhum dos servidores respondeu."))
            << message;
        EXPECT_NE(message.find("127.0.0.1:" + std::to_string(live.port())), std::string::npos) << message;
        EXPECT_NE(message.find("127.0.0.1:" + std::to_string(other->port())), std::string::npos) << message;
    }
}

} // namespace
} // namespace cadernal::testing

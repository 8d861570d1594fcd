/*
 * Exercises the client Connection against a loopback server: its default parameters, the transport
 * errors raised by unreachable or misconfigured servers, round-trip counting, server errors that
 * leave the link open, call timeouts that drop it, the wait hook, authentication at opening, and a
 * server stopping mid-request. Most tests run on RemoteFixture, whose server gives each session a
 * TestService recording into the shared `log`. `execute` opens a closed connection itself, so the
 * session opening shows up as one extra round trip on first use.
 */
#include "remote_fixture.h"
#include "server/remote/transport_error.h"

#include <future>
#include <thread>

namespace cadernal {
namespace {

using namespace std::chrono_literals;
using test::RemoteFixture;

// Builds a CallMethod request for TSM.Echo with one argument; tests rename the copy to reach Fail
// or Sleep with the same argument shape.
Request echo(Value v) {
    Request r;
    r.kind = RequestKind::CallMethod;
    r.name = "TSM.Echo";
    r.args = {std::move(v)};
    return r;
}

// Every connection parameter name below must read back its default text; the credential and trust
// settings default to empty strings.
TEST(ConnectionParams, StartWithTheFixedValuesAndRefuseUnknownNames) {
    Connection c;
    const std::vector<std::pair<const char*, const char*>> defaults = {{"HostName", "127.0.0.1"},
                                                                       {"Port", "211"},
                                                                       {"CommunicationProtocol", "tcp/ip"},
                                                                       {"DatasnapContext", "datasnap/"},
                                                                       {"DSAuthenticationUser", ""},
                                                                       {"DSAuthenticationPassword", ""},
                                                                       {"Criptografia", "auto"},
                                                                       {"CertificadoConfiavel", ""}};
    for (const auto& [name, value] : defaults)
        EXPECT_EQ(c.param(name), value) << name;
    // Parameter names are matched exactly: "Hostname" differs from "HostName" only in case and is
    // still refused with invalid_argument.
    EXPECT_THROW(c.setParam("Hostname", "x"), std::invalid_argument);
    EXPECT_EQ(c.connectTimeout(), 5s);
    EXPECT_EQ(c.callTimeout(), 30s);
    EXPECT_FALSE(c.connected());
}

TEST(ConnectionFailures, UnreachableOrMisconfiguredServersRaiseTransportErrors) {
    // A port that was just free on loopback: nothing listens there.
    std::string unusedPort;
    {
        ServerOptions o;
        o.port = 0;
        // The session factory returns an empty pointer because the probe never serves a session;
        // it exists only so the OS picks a port, which is free again once the probe is destroyed
        // at the end of the block.
        TcpServer probe(o, [] { return std::unique_ptr<SessionService>(); });
        probe.start();
        unusedPort = std::to_string(probe.port());
    }
    // Each case gives a label, host, port and a substring the TransportError text must hold:
    // malformed ports ("21a", or 70000 above the TCP limit of 65535) read "porta inválida", while
    // failures to reach a host read "Servidor desconectado".
    const std::vector<std::tuple<const char*, const char*, const char*, const char*>> cases = {
        {"nobody listening", "127.0.0.1", unusedPort.c_str(), "Servidor desconectado"},
        {"port not a number", "127.0.0.1", "21a", "porta inválida"},
        {"port out of range", "127.0.0.1", "70000", "porta inválida"},
        {"unknown host", "host-que-nao-existe.invalid", "211", "Servidor desconectado"},
    };
    for (const auto& [name, host, port, mentions] : cases) {
        SCOPED_TRACE(name);
        Connection c;
        c.setParam("HostName", host);
        c.setParam("Port", port);
        try {
            c.open();
            ADD_FAILURE() << "opened";
        } catch (const TransportError& e) {
            EXPECT_NE(std::string(e.what()).find(mentions), std::string::npos) << e.what();
        }
        // Whatever the failure, a refused open leaves the connection closed.
        EXPECT_FALSE(c.connected());
    }
    Connection http;
    http.setParam("CommunicationProtocol", "http");
    // Only the protocol differs from the defaults here, and opening must still end in a
    // TransportError.
    EXPECT_THROW(http.open(), TransportError);
}

TEST_F(RemoteFixture, CountsOneRoundTripPerRequestAndOpensOnFirstUse) {
    EXPECT_EQ(connection.roundTrips(), 0u);
    const Reply r = connection.execute(echo(Value(Currency::fromUnits(12345))));
    EXPECT_TRUE(connection.connected());
    EXPECT_EQ(r.values, std::vector<Value>{Value(Currency::fromUnits(12345))});
    // First use costs 2 round trips (the session opening and the echo); once open, the next echo
    // adds only one.
    EXPECT_EQ(connection.roundTrips(), 2u); // the session opening and the call
    connection.execute(echo(Value()));
    EXPECT_EQ(connection.roundTrips(), 3u);
}

TEST_F(RemoteFixture, ServerErrorsKeepTheConnectionOpen) {
    Request fail = echo(Value());
    fail.name = "TSM.Fail";
    try {
        // TSM.Fail makes the service throw; the client rebuilds it as a ServerError holding the
        // server's exception class and message.
        connection.execute(fail);
        FAIL() << "no error";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.errorClass(), "EDatabaseError");
        EXPECT_STREQ(e.what(), "Falha simulada na gravação");
    }
    // Unlike a TransportError, a ServerError does not close the link, so the next echo runs on the
    // same connection.
    EXPECT_TRUE(connection.connected());
    EXPECT_EQ(connection.execute(echo(Value(1))).values.size(), 1u);
}

TEST_F(RemoteFixture, ACallThatOutlivesItsTimeoutDropsTheLinkAndTheNextCallReconnects) {
    // A 100 ms call limit that Sleep with argument 1500 is meant to outlast; the expired call
    // surfaces as "Servidor desconectado" and closes the link.
    connection.setCallTimeout(100ms);
    Request slow = echo(Value(1500));
    slow.name = "TSM.Sleep";
    try {
        connection.execute(slow);
        FAIL() << "no timeout";
    } catch (const TransportError& e) {
        EXPECT_NE(std::string(e.what()).find("Servidor desconectado"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(connection.connected());
    // The timeout is raised again before the retry so that the reconnecting call itself cannot
    // expire.
    connection.setCallTimeout(5s);
    EXPECT_EQ(connection.execute(echo(Value(9))).values, std::vector<Value>{Value(9)});
    // Two sessions on the server: the one dropped by the timeout and a new one opened by the
    // reconnect.
    EXPECT_EQ(log->sessions, 2);
}

// A slow answer keeps the program painting: the wait hook runs while the reply is awaited, and
// the reply still arrives whole.
TEST_F(RemoteFixture, ALongWaitCallsTheWaitHookUntilTheReplyArrives) {
    int calls = 0;
    int ends = 0;
    // The hook gets false on each 10 ms tick while the reply is awaited and true once when the
    // wait ends; the lambda counts the two kinds apart.
    connection.setWaitHook([&](bool ended) { ++(ended ? ends : calls); }, 10ms);
    Request slow = echo(Value(200));
    slow.name = "TSM.Sleep";
    connection.execute(slow);
    // A Sleep of 200 with ticks every 10 ms should yield at least two waiting calls.
    EXPECT_GE(calls, 2);
    EXPECT_EQ(ends, 1) << "the program learns that the wait is over";
    const int before = calls;
    EXPECT_EQ(connection.execute(echo(Value(9))).values, std::vector<Value>{Value(9)});
    EXPECT_LE(calls - before, 1) << "a quick answer needs no waiting";
}

TEST_F(RemoteFixture, TheAuthenticationUserAndPasswordTravelWithTheOpening) {
    // RemoteFixture's credential check accepts an empty user, or only the pair cadernal/segredo,
    // so this password is refused at opening with EAuthError.
    connection.setParam("DSAuthenticationUser", "cadernal");
    connection.setParam("DSAuthenticationPassword", "errada");
    try {
        connection.open();
        FAIL() << "opened with a wrong password";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.errorClass(), "EAuthError");
    }
    EXPECT_FALSE(connection.connected());
    // The same Connection opens once the password is corrected; a refused opening leaves nothing
    // that blocks a new attempt.
    connection.setParam("DSAuthenticationPassword", "segredo");
    connection.open();
    EXPECT_TRUE(connection.connected());
}

TEST_F(RemoteFixture, ALostServerSurfacesAsServidorDesconectado) {
    connection.open();
    // Stopping the server after the session opened makes the next call fail as a transport loss,
    // not a server error, and marks the connection closed.
    server->stop();
    try {
        connection.execute(echo(Value(1)));
        FAIL() << "no error";
    } catch (const TransportError& e) {
        EXPECT_NE(std::string(e.what()).find("Servidor desconectado"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(connection.connected());
}

// A server told to stop while it serves a request still answers it: the reply of an action it has
// committed reaches the client, which needs no resend to learn the outcome.
TEST_F(RemoteFixture, AStoppingServerAnswersTheRequestItIsServing) {
    connection.open();
    Request slow = echo(Value(300));
    slow.name = "TSM.Sleep";
    // `execute` runs on another thread so that this thread can stop the server while the request
    // is still being served.
    auto answered = std::async(std::launch::async, [&] { return connection.execute(slow); });
    const auto giveUp = std::chrono::steady_clock::now() + 5s;
    // `log->running` counts requests the service is inside, read under the log's mutex; polling
    // until it reads 1 guarantees that stop comes after the request was taken, and the 5 s limit
    // keeps a stuck server from hanging the test.
    auto serving = [&] {
        const std::lock_guard lock(log->mutex);
        return log->running == 1;
    };
    while (!serving() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(1ms);
    server->stop();
    // The reply of the request in progress still arrives as Results.
    EXPECT_EQ(answered.get().kind, ReplyKind::Results);
    EXPECT_THROW(connection.execute(echo(Value(1))), TransportError) << "the next request finds no server";
}

} // namespace
} // namespace cadernal

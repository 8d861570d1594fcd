/*
 * Runs TcpServer on a loopback port the system chooses, over TestService sessions, and talks to it
 * through raw MessageStream connections or the Connection client. The fixture options set a
 * 4096-byte frame limit and a 300 ms frame timeout. Tests that need other limits reset the server,
 * change options and call start again. The checks cover split, oversized, malformed and unfinished
 * frames, stop, session caps overall and per address, closing of connections that never opened a
 * session, the request budget, and running out of memory. DescribeClient gets its own test: it
 * returns the key that address limits count and the peer text.
 */
#include "loopback_client.h"
#include "schoolserver/net/client_address.h"
#include "schoolserver/net/tcp_server.h"
#include "server/remote/connection.h"
#include "server/remote/transport_error.h"
#include "test_service.h"
#include "wire/message_codec.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <thread>
#include <tuple>
#include <vector>

namespace cadernal {
namespace {

using namespace std::chrono_literals;

// A server on a free loopback port over TestService sessions, and raw access to it.
struct ServerFixture : ::testing::Test {
    std::shared_ptr<test::ServiceLog> log = std::make_shared<test::ServiceLog>();
    ServerOptions options = [] {
        ServerOptions o;
        // Port 0 lets the system pick a free port, which server->port() then reports.
        o.port = 0;
        o.limits.maxFrame = 4096;
        o.frameTimeout = 300ms;
        return o;
    }();
    std::unique_ptr<TcpServer> server;

    void start() {
        // Options are passed when TcpServer is built, so a test that changes them must reset the
        // server and call start again.
        server =
            std::make_unique<TcpServer>(options, [this] { return std::make_unique<test::TestService>(log); });
        server->start();
    }
    void SetUp() override { start(); }

    // This binds the client end to the given loopback address, so each source counts as a distinct
    // client for the per-address limits.
    MessageStream streamFrom(const char* source) {
        Socket s = test::ConnectFrom(source, server->port());
        EXPECT_TRUE(s.valid()) << source;
        return MessageStream(std::move(s));
    }
    MessageStream rawStream() {
        std::string error;
        Socket s = Socket::connectTo("127.0.0.1", std::to_string(server->port()), 2s, error);
        EXPECT_TRUE(s.valid()) << error;
        return MessageStream(std::move(s));
    }
    static Deadline soon() { return std::chrono::steady_clock::now() + 5s; }
    // The count is read under the log's mutex, since service calls update it while the test thread
    // polls it.
    int callsRunning() {
        const std::lock_guard lock(log->mutex);
        return log->running;
    }
    static Reply receive(MessageStream& stream) {
        std::string payload;
        EXPECT_EQ(stream.receive(payload, soon(), 5s), MessageStream::Status::Ok);
        Reply r;
        std::string error;
        EXPECT_TRUE(message_codec::decode(payload, r, error)) << error;
        return r;
    }
    // An opening with an empty user and password, which this server accepts, as the Session
    // replies show.
    static std::string opening() {
        Request r = Request::openSession("", "");
        r.id = 1;
        return message_codec::encode(r);
    }
    static std::string echo(uint64_t id, Value v) {
        Request r;
        r.kind = RequestKind::CallMethod;
        r.id = id;
        r.name = "TSM.Echo";
        r.args = {std::move(v)};
        return message_codec::encode(r);
    }
    // Connection takes its port through setParam. open also opens a session, since three opens
    // bring log->sessions to 3.
    void connect(Connection& c) {
        c.setParam("Port", std::to_string(server->port()));
        c.open();
    }
};

// The limits count an IPv6 client by its /64, which it can pick addresses from at will; an IPv4
// client, also through a dual-stack listener, by its address.
TEST(ClientAddresses, AreCountedByIpv4AddressOrIpv6Network) {
    auto v4 = [](const char* text, uint16_t port) {
        sockaddr_storage a{};
        auto& in = reinterpret_cast<sockaddr_in&>(a);
        in.sin_family = AF_INET;
        in.sin_port = htons(port);
        inet_pton(AF_INET, text, &in.sin_addr);
        return a;
    };
    auto v6 = [](const char* text, uint16_t port) {
        sockaddr_storage a{};
        auto& in = reinterpret_cast<sockaddr_in6&>(a);
        in.sin6_family = AF_INET6;
        in.sin6_port = htons(port);
        inet_pton(AF_INET6, text, &in.sin6_addr);
        return a;
    };
    // Each case gives the key the limits count and the peer text. IPv4, plain or mapped into IPv6,
    // counts by its address. IPv6 counts by its first 64 bits, so the two 2001:db8:1:2 hosts share
    // a key while 2001:db8:1:3 does not, and ::1 counts as "::/64".
    const std::vector<std::tuple<sockaddr_storage, std::string, std::string>> cases = {
        {v4("192.168.0.7", 5000), "192.168.0.7", "192.168.0.7:5000"},
        {v6("::ffff:192.168.0.7", 5001), "192.168.0.7", "192.168.0.7:5001"},
        {v6("2001:db8:1:2::1", 5002), "2001:db8:1:2::/64", "[2001:db8:1:2::1]:5002"},
        {v6("2001:db8:1:2:ffff:ee:dd:cc", 5003), "2001:db8:1:2::/64", "[2001:db8:1:2:ffff:ee:dd:cc]:5003"},
        {v6("2001:db8:1:3::1", 5004), "2001:db8:1:3::/64", "[2001:db8:1:3::1]:5004"},
        {v6("::1", 5005), "::/64", "[::1]:5005"},
    };
    for (const auto& [address, counted, peer] : cases) {
        const ClientAddress described = DescribeClient(address);
        EXPECT_EQ(described.counted, counted) << peer;
        EXPECT_EQ(described.peer, peer);
    }
}

TEST_F(ServerFixture, AnswersRequestsDeliveredOneByteAtATime) {
    MessageStream stream = rawStream();
    // Two frames go out one byte at a time with 1 ms pauses, so the server must join many partial
    // reads.
    const std::string frames = FrameDecoder::encode(opening()) + FrameDecoder::encode(echo(2, Value("aé")));
    for (const char c : frames) {
        ASSERT_EQ(stream.socket().writeAll(std::string_view(&c, 1), soon()), Socket::Status::Ok);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(receive(stream).kind, ReplyKind::Session);
    const Reply r = receive(stream);
    EXPECT_EQ(r.id, 2u);
    EXPECT_EQ(r.values, std::vector<Value>{Value("aé")});
}

TEST_F(ServerFixture, AnOversizedFrameIsAnsweredAndTheConnectionClosed) {
    MessageStream stream = rawStream();
    ASSERT_EQ(stream.send(opening(), soon()), MessageStream::Status::Ok);
    receive(stream);
    // The frame is one byte over the limit. The server answers with ProtocolErrorClass and then
    // closes the connection.
    ASSERT_EQ(stream.send(std::string(options.limits.maxFrame + 1, 'x'), soon()), MessageStream::Status::Ok);
    const Reply r = receive(stream);
    EXPECT_EQ(r.kind, ReplyKind::Error);
    EXPECT_EQ(r.errorClass, ProtocolErrorClass);
    std::string payload;
    EXPECT_EQ(stream.receive(payload, soon(), 5s), MessageStream::Status::Closed);
}

TEST_F(ServerFixture, AMalformedPayloadIsAnsweredAndTheSessionGoesOn) {
    MessageStream stream = rawStream();
    stream.send(opening(), soon());
    receive(stream);
    // The frame is well formed but its payload does not decode. This earns an error reply and
    // leaves the session open, unlike an oversized frame.
    stream.send("\xff\xfe garbage", soon());
    EXPECT_EQ(receive(stream).errorClass, ProtocolErrorClass);
    stream.send(echo(3, Value(7)), soon());
    EXPECT_EQ(receive(stream).values, std::vector<Value>{Value(7)});
}

TEST_F(ServerFixture, AFrameLeftUnfinishedIsCutAfterTheFrameTimeout) {
    MessageStream stream = rawStream();
    // This sends a four-byte header and the seven bytes of "partial", 11 in all, and never the
    // rest of the body. The server must close the connection once frameTimeout passes.
    stream.socket().writeAll(std::string("\x00\x00\x00\x10partial", 11), soon());
    std::string payload;
    EXPECT_EQ(stream.receive(payload, soon(), 5s), MessageStream::Status::Closed);
}

TEST_F(ServerFixture, EachConnectionHasItsOwnSessionAndStopEndsThemAll) {
    std::vector<std::unique_ptr<Connection>> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(std::make_unique<Connection>());
        connect(*clients.back());
    }
    EXPECT_EQ(log->sessions, 3);
    EXPECT_EQ(server->sessionCount(), 3u);
    // stop ends every connection. Each client's next execute throws TransportError and leaves it
    // disconnected.
    server->stop();
    for (auto& c : clients) {
        Request r;
        r.kind = RequestKind::CallMethod;
        r.name = "TSM.Echo";
        EXPECT_THROW(c->execute(r), TransportError);
        EXPECT_FALSE(c->connected());
    }
}

TEST_F(ServerFixture, ConnectionsBeyondTheLimitAreToldTheServerIsBusy) {
    server.reset();
    // With a single place, the second client must be refused until the first one ends.
    options.maxSessions = 1;
    start();
    Connection first;
    connect(first);
    Connection second;
    second.setParam("Port", std::to_string(server->port()));
    try {
        second.open();
        FAIL() << "a second session was accepted";
    } catch (const ServerError& e) {
        EXPECT_EQ(e.errorClass(), "EServerBusy");
    }
    EXPECT_FALSE(second.connected());
    first.close();
    // The first session's end frees its place.
    for (int i = 0; i < 100 && server->sessionCount() > 0; ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_NO_THROW(second.open());
}

TEST_F(ServerFixture, AStrangerGetsOnlySmallFramesAndAShortWhileToOpenItsSession) {
    server.reset();
    options.openTimeout = 300ms;
    // Before a session opens, frames over 64 bytes are refused. The request built below carries
    // 200 bytes of text, so it is far over that.
    options.maxOpeningFrame = 64;
    start();
    std::string payload;
    const std::string large = echo(2, Value(std::string(200, 'x')));

    MessageStream silent = rawStream();
    // This client sends nothing and must be dropped once openTimeout passes.
    EXPECT_EQ(silent.receive(payload, soon(), 5s), MessageStream::Status::Closed)
        << "kept past the open deadline";

    MessageStream eager = rawStream();
    ASSERT_EQ(eager.send(large, soon()), MessageStream::Status::Ok);
    EXPECT_EQ(receive(eager).errorClass, ProtocolErrorClass);
    EXPECT_EQ(eager.receive(payload, soon(), 5s), MessageStream::Status::Closed);

    // Once open, the session takes the frames of its limits and outlives the open deadline.
    MessageStream opened = rawStream();
    ASSERT_EQ(opened.send(opening(), soon()), MessageStream::Status::Ok);
    EXPECT_EQ(receive(opened).kind, ReplyKind::Session);
    // This waits 500 ms, past openTimeout, to show an opened session is not held to that deadline.
    std::this_thread::sleep_for(options.openTimeout + 200ms);
    ASSERT_EQ(opened.send(large, soon()), MessageStream::Status::Ok);
    EXPECT_EQ(receive(opened).values, std::vector<Value>{Value(std::string(200, 'x'))});
}

TEST_F(ServerFixture, OneAddressCannotTakeEveryPlace) {
    server.reset();
    options.maxSessionsPerAddress = 2;
    start();
    MessageStream first = streamFrom("127.0.0.2");
    MessageStream second = streamFrom("127.0.0.2");
    MessageStream third = streamFrom("127.0.0.2");
    EXPECT_EQ(receive(third).errorClass, "EServerBusy");
    Connection elsewhere; // from 127.0.0.1
    EXPECT_NO_THROW(connect(elsewhere));
    EXPECT_TRUE(elsewhere.connected());
}

TEST_F(ServerFixture, SilentStrangersMakeRoomForANewcomerWhenEveryPlaceIsTaken) {
    server.reset();
    options.maxSessions = 2;
    // Two bare connections that never open a session already fill both places, as sessionCount
    // reaching 2 shows.
    start();
    MessageStream oldest = streamFrom("127.0.0.2");
    MessageStream newer = streamFrom("127.0.0.3");
    // This polls for up to one second until the server counts both connections.
    for (int i = 0; i < 100 && server->sessionCount() < 2; ++i)
        std::this_thread::sleep_for(10ms);
    Connection honest; // from 127.0.0.1
    EXPECT_NO_THROW(connect(honest));
    EXPECT_TRUE(honest.connected());
    std::string payload;
    // The oldest connection that has not opened a session is the one closed to make room.
    EXPECT_EQ(oldest.receive(payload, soon(), 5s), MessageStream::Status::Closed);
    // An open session is never evicted: with both places held by sessions, a newcomer is refused.
    MessageStream opened = streamFrom("127.0.0.3");
    ASSERT_EQ(opened.send(opening(), soon()), MessageStream::Status::Ok);
    EXPECT_EQ(receive(opened).kind, ReplyKind::Session);
    MessageStream refused = streamFrom("127.0.0.4");
    EXPECT_EQ(receive(refused).errorClass, "EServerBusy");
}

TEST_F(ServerFixture, RequestsPastTheBudgetWaitForTheirShareInsteadOfRunningAtOnce) {
    server.reset();
    options.requestBudget = 1024; // room for one of the requests below at a time
    start();
    const auto sleep = [](uint64_t id, int ms) {
        Request r;
        r.kind = RequestKind::CallMethod;
        r.id = id;
        r.name = "TSM.Sleep";
        // Each request carries 700 bytes of text, so one fits the 1024-byte budget but two
        // together do not.
        r.args = {Value(ms), Value(std::string(700, 'x'))};
        return message_codec::encode(r);
    };
    MessageStream first = rawStream(), second = rawStream();
    for (MessageStream* s : {&first, &second}) {
        ASSERT_EQ(s->send(opening(), soon()), MessageStream::Status::Ok);
        receive(*s);
    }
    ASSERT_EQ(first.send(sleep(2, 300), soon()), MessageStream::Status::Ok);
    // The second is sent while the first is in service.
    for (int i = 0; i < 500 && callsRunning() == 0; ++i)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(second.send(sleep(3, 0), soon()), MessageStream::Status::Ok);
    EXPECT_EQ(receive(first).id, 2u);
    EXPECT_EQ(receive(second).id, 3u);
    const std::lock_guard lock(log->mutex);
    // mostRunning of 1 shows that the two calls never ran at the same time.
    EXPECT_EQ(log->mostRunning, 1);
}

TEST_F(ServerFixture, ASessionOutOfMemoryIsClosedAndTheServerGoesOn) {
    MessageStream stream = rawStream();
    ASSERT_EQ(stream.send(opening(), soon()), MessageStream::Status::Ok);
    receive(stream);
    Request exhaust;
    exhaust.kind = RequestKind::CallMethod;
    exhaust.id = 2;
    exhaust.name = "TSM.Exhaust";
    ASSERT_EQ(stream.send(message_codec::encode(exhaust), soon()), MessageStream::Status::Ok);
    const Reply r = receive(stream);
    EXPECT_EQ(r.id, 2u);
    // The exhausted call is answered with EServerError under its own id 2, and only this
    // connection is then closed.
    EXPECT_EQ(r.errorClass, "EServerError");
    std::string payload;
    EXPECT_EQ(stream.receive(payload, soon(), 5s), MessageStream::Status::Closed);

    // A new connection opened afterwards is served normally.
    MessageStream other = rawStream();
    ASSERT_EQ(other.send(opening(), soon()), MessageStream::Status::Ok);
    receive(other);
    ASSERT_EQ(other.send(echo(3, Value(7)), soon()), MessageStream::Status::Ok);
    EXPECT_EQ(receive(other).values, std::vector<Value>{Value(7)});
}

} // namespace
} // namespace cadernal

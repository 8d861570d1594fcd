#pragma once

#include "schoolserver/net/tcp_server.h"
#include "server/remote/connection.h"
#include "tests/support/test_school.h"

#include <memory>

namespace cadernal::testing {

// A real school server on a loopback port over a fresh test database (the small
// school fixture by default), for tests of the client against the real thing.
class LiveSchool {
public:
    explicit LiveSchool(bool withFixture = true);
    ~LiveSchool();

    TestSchool& school() { return school_; }
    uint16_t port() const { return server_->port(); }
    // A server on a free loopback port over that school, as LiveSchool serves its own: another
    // instance of the school's server when the school is another process's view of the same file.
    static std::unique_ptr<TcpServer> serve(School& school);
    // Points a client connection at this server, with the default connection credentials.
    void pointAt(Connection& connection) const;
    // Passes the teacher's password check (the fixture's password) on that connection's session,
    // as the login does; fails the test when refused.
    static void logIn(Connection& connection, int teacher = 101);
    // Ends every session and stops listening, as a server that goes away does.
    void stop();
    // Waits (10 s at most) until the server serves no connection: the requests of links cut
    // while the server was at work are finished. False when sessions remain.
    bool waitUntilNoSession();

private:
    TestSchool school_;                 // the database behind the server
    std::unique_ptr<TcpServer> server_; // listening on 127.0.0.1, a free port
};

} // namespace cadernal::testing

#pragma once

#include "action_report.h"
#include "schoolserver/core/school.h"
#include "schoolserver/net/tcp_server.h"
#include "server/remote/connection.h"
#include "tests/support/netem_proxy.h"
#include "timing.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace cadernal::bench {

// What a benchmark of user actions runs against: the demo school in a temporary
// database, served in this process on a loopback port, optionally behind
// netem-proxy with an injected round-trip time; over TLS when asked, with a self-signed
// certificate the clients pin.
class BenchSchool {
public:
    // rttMs > 0 needs the path of netem-proxy.
    BenchSchool(int rttMs, const std::string& netemProxy, bool tls = false);
    ~BenchSchool();
    BenchSchool(const BenchSchool&) = delete;
    BenchSchool& operator=(const BenchSchool&) = delete;

    // Points a client connection at the server (through the proxy when there is one),
    // with the connection's default authentication pair, trusting the server's certificate.
    void pointAt(Connection& connection) const;
    int rttMs() const { return rttMs_; }
    // Runs a user action once over the connection: its round trips and time.
    template <typename F>
    ActionRecord measure(const Connection& connection, std::string action, F run) const {
        const uint64_t before = connection.roundTrips();
        const auto start = Timer::now();
        run();
        const double ms = msSince(start);
        return {std::move(action), connection.roundTrips() - before, ms, rttMs_, {}};
    }
    // Runs SQL over the school's database (to shape it before a client logs in).
    void execute(const std::string& sql);
    // Teacher 103 (the demo's, 5 subjects) with 8 subjects, as a busy teacher has.
    void giveTeacher103EightSubjects();
    // Fills every class of the teacher up to 45 enrolments.
    void fillClassesTo45(int teacher = 101);

private:
    std::string dir_;                            // temporary folder of the database (and the certificate)
    std::string certificate_;                    // the server's, pinned by the clients; empty: plain TCP
    std::unique_ptr<School> school_;             // the demo school
    std::unique_ptr<TcpServer> server_;          // serving it on 127.0.0.1
    int rttMs_;                                  // injected round trip, 0 for none
    std::unique_ptr<testing::NetemProxy> proxy_; // in front of the server, when a round trip is injected
    uint16_t port_ = 0;                          // where clients connect
};

// Reads "--rtt-ms N" and "--netem PATH" from the command line.
struct LatencyOptions {
    int rttMs = 0;
    std::string netem = "../shared/tools/netem-proxy";
    static LatencyOptions parse(int argc, char** argv);
};

} // namespace cadernal::bench

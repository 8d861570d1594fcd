/*
 * Runs a TcpServer over a TestSchool's School on a kernel-chosen loopback port. server_ is built
 * in the initializer list from school_, which is declared first and so already exists.
 */
#include "live_school.h"

#include "loopback_target.h"
#include "schoolserver/net/connection_credentials.h"
#include "server/remote/provider_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace cadernal::testing {

LiveSchool::LiveSchool(bool withFixture) : school_(withFixture), server_(serve(school_.school())) {}

std::unique_ptr<TcpServer> LiveSchool::serve(School& school) {
    ServerOptions options;
    // Port 0 lets the server pick a free port, read back through port().
    options.port = 0;
    options.credentialCheck = [](const std::string& user, const std::string& password) {
        return ConnectionCredentials().accepts(user, password);
    };
    // Captures the school by reference, so it must outlive the server; each connection gets a new
    // session.
    auto server = std::make_unique<TcpServer>(options, [&school] { return school.newSession(); });
    server->start();
    return server;
}

LiveSchool::~LiveSchool() {
    stop();
}

void LiveSchool::pointAt(Connection& connection) const {
    // With a single port, PointAtLoopback sets the bare host 127.0.0.1.
    PointAtLoopback(connection, {server_->port()});
}

void LiveSchool::logIn(Connection& connection, int teacher) {
    const ResultSet r =
        ProviderLink(connection)
            .open("Dsp_SenhaProfConsulta",
                  P({{"pIDPROFESSOR", Value(teacher)}, {"pSENHA", Value(FixturePassword(teacher))}}));
    // A refused login yields no row; EXPECT marks the failure but lets the test go on.
    EXPECT_EQ(r.rows.size(), 1u) << "login of teacher " << teacher << " refused";
}

void LiveSchool::stop() {
    server_->stop();
}

bool LiveSchool::waitUntilNoSession() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls every 5 ms; sessions still open after 10 s make it answer false.
    while (server_->sessionCount() > 0) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace cadernal::testing

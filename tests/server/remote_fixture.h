/*
 * RemoteFixture starts a TcpServer on a port the OS chooses, gives each session a TestService that
 * writes into the shared `log`, and points the fixture's connection at that port. The connection
 * is left closed, so each test controls when the first round trip happens.
 */
#pragma once

#include "../wire/test_service.h"
#include "schoolserver/net/tcp_server.h"
#include "server/remote/connection.h"

#include <gtest/gtest.h>

namespace cadernal::test {

// A loopback server over TestService sessions and a client connection pointed at it.
struct RemoteFixture : ::testing::Test {
    std::shared_ptr<ServiceLog> log = std::make_shared<ServiceLog>();
    std::unique_ptr<TcpServer> server;
    Connection connection;

    void SetUp() override {
        ServerOptions options;
        options.port = 0;
        // Accepts any password with an empty user, and otherwise only cadernal with segredo; the
        // authentication tests rely on both branches.
        options.credentialCheck = [](const std::string& user, const std::string& password) {
            return user.empty() || (user == "cadernal" && password == "segredo");
        };
        // The factory captures `this`, so each new session shares the fixture's log and tests can
        // read what the server saw.
        server = std::make_unique<TcpServer>(options, [this] { return std::make_unique<TestService>(log); });
        server->start();
        connection.setParam("Port", std::to_string(server->port()));
    }
};

} // namespace cadernal::test

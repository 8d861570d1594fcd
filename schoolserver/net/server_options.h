#pragma once

#include "dispatcher.h"
#include "wire/limits.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace cadernal {

// How the school server listens and how long it waits on its clients.
struct ServerOptions {
    std::string listenAddress = "127.0.0.1";                           // numeric IPv4 or IPv6 address
    uint16_t port = 211;                                               // 0 picks a free port (tests)
    WireLimits limits;                                                 // bounds of every frame and message
    std::chrono::milliseconds idleTimeout = std::chrono::hours(10);    // silence between requests
    std::chrono::milliseconds frameTimeout = std::chrono::seconds(30); // rest of a begun frame
    std::chrono::milliseconds sendTimeout = std::chrono::seconds(30);  // one reply to leave
    size_t maxSessions = 512;                    // connections served at once; more are refused
    Dispatcher::CredentialCheck credentialCheck; // the connection's user and password check
};

} // namespace cadernal

#pragma once

#include "dispatcher.h"
#include "wire/limits.h"
#include "wire/tls_context.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace cadernal {

// How the school server listens, how long it waits on its clients and how much it gives a
// client that has not opened its session yet (a stranger: anyone can connect).
struct ServerOptions {
    std::string listenAddress = "127.0.0.1"; // numeric IPv4 or IPv6 address
    uint16_t port = 211;                     // 0 picks a free port (tests)
    WireLimits limits;                       // bounds of every frame and message of an open session
    uint32_t maxOpeningFrame = 4096;         // bytes of a frame before the session is open
    std::chrono::milliseconds openTimeout = std::chrono::seconds(10);  // from the connection to its session
    std::chrono::milliseconds idleTimeout = std::chrono::minutes(15);  // silence between requests
    std::chrono::milliseconds frameTimeout = std::chrono::seconds(30); // rest of a begun frame
    std::chrono::milliseconds sendTimeout = std::chrono::seconds(30);  // one reply to leave
    size_t requestBudget = 4u << 20;             // frame bytes decoded and served at once, all sessions
    size_t maxSessions = 512;                    // connections served at once; more are refused
    size_t maxSessionsPerAddress = 32;           // of those, from one client address
    Dispatcher::CredentialCheck credentialCheck; // the connection's user and password check
    std::shared_ptr<const TlsContext> tls;       // TLS on every connection; null: plain TCP
};

} // namespace cadernal

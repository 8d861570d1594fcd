#pragma once

#include "client_session.h"
#include "server_options.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace cadernal {

// Listens for clients and serves each connection on its own thread with its own
// session service; stop() closes the listener, ends every session and joins them.
class TcpServer {
public:
    TcpServer(ServerOptions options, Dispatcher::SessionFactory factory);
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // Binds and starts accepting; raises std::runtime_error with a Portuguese message.
    void start();
    void stop();
    // The port actually bound (the chosen one when the options asked for 0).
    uint16_t port() const { return port_; }
    size_t sessionCount();

private:
    // One served connection and the thread that runs it.
    struct Served {
        std::unique_ptr<ClientSession> session; // the connection's state
        std::thread thread;                     // runs session->run()
    };

    void acceptLoop();
    void reapFinished();

    ServerOptions options_;              // listening address, limits and timeouts
    Dispatcher::SessionFactory factory_; // makes each session's service
    Socket listener_;                    // the listening socket
    uint16_t port_ = 0;                  // bound port
    std::atomic<bool> stopping_{false};  // set once by stop()
    std::thread acceptThread_;           // runs acceptLoop()
    std::mutex mutex_;                   // guards served_
    std::list<Served> served_;           // live and finished, not yet joined, connections
};

} // namespace cadernal

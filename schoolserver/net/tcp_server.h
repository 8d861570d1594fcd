#pragma once

#include "client_session.h"
#include "request_budget.h"
#include "server_options.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace cadernal {

// Listens for clients and serves each connection on its own thread with its own
// session service; stop() closes the listener, lets every session finish the request it is
// serving (its reply leaves), ends them and joins them.
// Connections past the limits, in all or from one address, are told the server is busy;
// when every place is taken, the oldest stranger (a connection that has not opened its
// session) makes room for the newcomer, so silent connections cannot lock everyone out.
class TcpServer {
public:
    TcpServer(ServerOptions options, Dispatcher::AddressedSessionFactory factory);
    // For session services that need not know the client's address.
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
        bool evicted = false;                   // stopped to make room; ends on its own
    };

    void acceptLoop();
    void reapFinished();
    // Why a new connection from that address cannot be served now; nullptr when it can
    // (possibly after evicting the oldest stranger).
    const char* refusal(const std::string& address);

    ServerOptions options_;                       // listening address, limits and timeouts
    RequestBudget budget_;                        // requests in service, all sessions together
    Dispatcher::AddressedSessionFactory factory_; // makes each session's service
    Socket listener_;                             // the listening socket
    uint16_t port_ = 0;                           // bound port
    std::atomic<bool> stopping_{false};           // set once by stop()
    uint64_t connections_ = 0;                    // accepted so far, numbering them in the log
    std::thread acceptThread_;                    // runs acceptLoop()
    std::mutex mutex_;                            // guards served_
    std::list<Served> served_;                    // live and finished, not yet joined, connections
};

} // namespace cadernal

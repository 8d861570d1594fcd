#pragma once

#include "dispatcher.h"
#include "request_budget.h"
#include "server_options.h"
#include "wire/message_stream.h"

#include <atomic>
#include <string>

namespace cadernal {

// One client connection on the server: reads each request frame, has the dispatcher
// answer it and sends the reply, strictly in order, until the client leaves, a
// timeout passes, the stream is broken or the server stops. Until the session is open
// the client gets small frames only and a short while to open it.
class ClientSession {
public:
    ClientSession(Socket socket, std::string address, std::string peer, const ServerOptions& options,
                  RequestBudget& budget, Dispatcher::AddressedSessionFactory factory);
    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    // Never throws: whatever ends the connection is logged.
    void run();
    // Makes run() end from another thread: once the request being served, if any, has its
    // reply sent, so a stopping server never drops an answer it has already committed to.
    void stop();
    bool finished() const { return finished_; }
    // Whether the connection's pair has opened its session (it is no stranger any more).
    bool opened() const { return opened_; }
    const std::string& address() const { return address_; }
    // The connection's number and client, starting each of its log lines.
    const std::string& peer() const { return peer_; }

private:
    // Serves requests until the connection ends; answers why it ended, for the log.
    std::string serve();

    const ServerOptions& options_;      // the server's options, outliving every session
    RequestBudget& budget_;             // the server's, shared by every session
    MessageStream stream_;              // the connection
    Dispatcher dispatcher_;             // the session state and its service
    std::string address_;               // the client's address
    std::string peer_;                  // the connection's number, client address and port, for the log
    std::atomic<bool> opened_{false};   // the session is open
    std::atomic<bool> finished_{false}; // run() has returned
};

} // namespace cadernal

#pragma once

#include "dispatcher.h"
#include "server_options.h"
#include "wire/message_stream.h"

#include <atomic>
#include <string>

namespace cadernal {

// One client connection on the server: reads each request frame, has the dispatcher
// answer it and sends the reply, strictly in order, until the client leaves, a
// timeout passes, the stream is broken or the server stops.
class ClientSession {
public:
    ClientSession(Socket socket, std::string peer, const ServerOptions& options,
                  Dispatcher::SessionFactory factory);
    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    void run();
    // Wakes run() from another thread so that it ends.
    void stop();
    bool finished() const { return finished_; }

private:
    const ServerOptions& options_;      // the server's options, outliving every session
    MessageStream stream_;              // the connection
    Dispatcher dispatcher_;             // the session state and its service
    std::string peer_;                  // the client's address, for the log
    std::atomic<bool> finished_{false}; // run() has returned
};

} // namespace cadernal

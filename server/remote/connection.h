#pragma once

#include "dataset/provider.h"
#include "wire/message.h"
#include "wire/message_stream.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace cadernal {

// The client's one connection to the school server, configured by named parameters
// ("HostName", "Port", "CommunicationProtocol", "DatasnapContext",
// "DSAuthenticationUser", "DSAuthenticationPassword"). Opening connects and opens a
// session; every request afterwards is one round trip. Server failures raise
// ServerError; connection failures raise TransportError and leave it closed.
// Used by one thread at a time.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Raises std::invalid_argument for a name that is not a parameter of the connection.
    void setParam(const std::string& name, std::string value);
    const std::string& param(const std::string& name) const;

    void open();
    void close();
    bool connected() const { return stream_ != nullptr; }

    void setConnectTimeout(std::chrono::milliseconds t) { connectTimeout_ = t; }
    void setCallTimeout(std::chrono::milliseconds t) { callTimeout_ = t; }
    std::chrono::milliseconds connectTimeout() const { return connectTimeout_; }
    std::chrono::milliseconds callTimeout() const { return callTimeout_; }

    // Requests answered since the connection object was made (the session openings included).
    uint64_t roundTrips() const { return roundTrips_; }

    // Sends the request (opening first when closed) and answers its reply; an error
    // reply is raised as ServerError.
    Reply execute(Request request);

private:
    Reply exchange(Request& request);
    [[noreturn]] void lost(const std::string& message);

    std::map<std::string, std::string> params_;      // the named parameters
    std::chrono::milliseconds connectTimeout_{5000}; // TCP connect and session opening
    std::chrono::milliseconds callTimeout_{30000};   // one request until its whole reply
    std::unique_ptr<MessageStream> stream_;          // the open link, none when closed
    uint64_t nextId_ = 1;                            // id of the next request
    uint64_t roundTrips_ = 0;                        // requests answered
};

} // namespace cadernal

#pragma once

#include "schoolserver/session_service.h"
#include "wire/limits.h"
#include "wire/message.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace cadernal {

// Turns the requests of one connection into replies, in order, without touching a
// socket: the session opening first (resuming a login when it carries a resume token), then
// providers, server methods of class TSM and actions on the session service it created. Every
// failure becomes an error reply.
class Dispatcher {
public:
    // Makes a connection's session service.
    using SessionFactory = std::function<std::unique_ptr<SessionService>()>;
    // The same, told the client's network address (the school locks wrong passwords per address)
    // and the label that starts the session's log lines.
    using AddressedSessionFactory =
        std::function<std::unique_ptr<SessionService>(const std::string& address, const std::string& label)>;
    // Decides whether the connection's authentication user and password may open a session.
    using CredentialCheck = std::function<bool(const std::string& user, const std::string& password)>;

    explicit Dispatcher(AddressedSessionFactory factory, CredentialCheck credentialCheck = {},
                        WireLimits limits = {});

    Reply handle(const Request& request);
    // Decodes a frame's payload, handles it and encodes the reply.
    std::string handlePayload(std::string_view payload);

    bool sessionOpen() const { return session_ != nullptr; }
    // Set once the connection must end after the last reply: its credentials were refused, or
    // the server ran out of memory serving it.
    bool closing() const { return !closing_.empty(); }
    // Why, for the log.
    const std::string& closingReason() const { return closing_; }
    // The client's network address (given to the session) and its text with the port, for the log.
    void setPeer(std::string address, std::string peer);

private:
    Reply openSession(const Request& request);
    // The reply when memory ran out: the connection is closed after it.
    Reply outOfMemory(uint64_t id);

    AddressedSessionFactory factory_;         // makes the session service at the opening
    CredentialCheck credentialCheck_;         // empty: every connection user is accepted
    WireLimits limits_;                       // bounds of decoded requests
    std::unique_ptr<SessionService> session_; // the open session, none before the opening
    std::string address_;                     // the client's address
    std::string peer_;                        // the connection's number and client, for the log
    std::string closing_;                     // why the connection ends after this reply; empty: it goes on
};

} // namespace cadernal

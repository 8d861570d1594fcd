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
// socket: the session opening first, then providers and server methods of class TSM
// on the session service it created. Every failure becomes an error reply.
class Dispatcher {
public:
    using SessionFactory = std::function<std::unique_ptr<SessionService>()>;
    // Decides whether the connection's authentication user and password may open a session.
    using CredentialCheck = std::function<bool(const std::string& user, const std::string& password)>;

    explicit Dispatcher(SessionFactory factory, CredentialCheck credentialCheck = {}, WireLimits limits = {});

    Reply handle(const Request& request);
    // Decodes a frame's payload, handles it and encodes the reply.
    std::string handlePayload(std::string_view payload);

    bool sessionOpen() const { return session_ != nullptr; }
    // Set once the connection must end after the last reply (its credentials were refused).
    bool closing() const { return closing_; }
    // Describes the connection in the server's log.
    void setPeer(std::string peer) { peer_ = std::move(peer); }

private:
    Reply openSession(const Request& request);
    Reply serve(const Request& request);

    SessionFactory factory_;                  // makes the session service at the opening
    CredentialCheck credentialCheck_;         // empty: every connection user is accepted
    WireLimits limits_;                       // bounds of decoded requests
    std::unique_ptr<SessionService> session_; // the open session, none before the opening
    std::string peer_;                        // the client's address, for the log
    bool closing_ = false;                    // the connection ends after this reply
};

} // namespace cadernal

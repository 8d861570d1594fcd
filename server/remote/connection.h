#pragma once

#include "dataset/provider.h"
#include "server_addresses.h"
#include "wire/message.h"
#include "wire/message_stream.h"
#include "wire/tls_context.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace cadernal {

// The client's one connection to the school server, configured by named parameters
// ("HostName", "Port", "CommunicationProtocol", "DatasnapContext",
// "DSAuthenticationUser", "DSAuthenticationPassword", "Criptografia",
// "CertificadoConfiavel"). Opening connects and opens a session; every request afterwards is
// one round trip. Server failures raise ServerError; connection failures raise
// TransportError and leave it closed.
//
// "Criptografia" says how the link is protected: "auto" (TLS, except to this machine's own
// loopback address), "tls", or "nenhuma" (plain TCP, only when a setting asks for it). With
// TLS the server's certificate must be trusted — by the system's authorities or, when
// "CertificadoConfiavel" names a file, by the certificates in it (an authority or the
// server's own, pinned) — and name the host; a mismatch refuses the connection.
//
// "HostName" may list several instances of the school's server ("escola1, escola2:2111"): a
// connection opens at the one that answered last, or else at the next that answers. As the
// instances share the school's database, the login's resume token and an action's id mean the
// same on each, so a teacher whose instance died goes on at another.
//
// A dropped link is normal at a teacher's home: a request that may safely reach the server
// twice (a read, or an action, which the server applies once by its id) is sent again once
// over a new connection when the link fails under it. A new connection presents the login's
// resume token, so the session goes on as the same teacher; when the server no longer
// knows the token, LoginLost is raised. Used by one thread at a time.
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
    // reply is raised as ServerError (StepError for an action's step).
    Reply execute(Request request);

    // The token that resumes the login on a new connection; empty: none (before the login,
    // after the teacher leaves).
    void setResumeToken(std::string token) {
        resumeToken_ = std::move(token);
        loginLost_ = false;
    }
    const std::string& resumeToken() const { return resumeToken_; }
    // The server refused the resume token: the open session knows no teacher until a new login.
    bool loginLost() const { return loginLost_; }

    // Called about every `slice` while a reply is awaited (with false), so the program can show
    // that it waits and repaint its window, and once more (with true) when such a wait ends; the
    // wait itself still ends at the call timeout.
    void setWaitHook(std::function<void(bool ended)> hook,
                     std::chrono::milliseconds slice = std::chrono::milliseconds(100)) {
        waitHook_ = std::move(hook);
        waitSlice_ = slice;
    }

private:
    // The link failed under a request: it may be sent again over a new connection.
    struct LinkFailed {
        std::string message;
    };

    Reply exchange(Request& request);
    [[noreturn]] void lost(const std::string& message);
    void openAt(const ServerAddress& address, const std::string& mode);
    void openSession();
    MessageStream::Status awaitReply(std::string& payload, Deadline deadline,
                                     std::chrono::milliseconds timeout);

    std::map<std::string, std::string> params_;      // the named parameters
    std::chrono::milliseconds connectTimeout_{5000}; // TCP connect and session opening
    std::chrono::milliseconds callTimeout_{30000};   // one request until its whole reply
    std::unique_ptr<MessageStream> stream_;          // the open link, none when closed
    std::shared_ptr<const TlsContext> tls_;          // made on the first TLS link
    std::string tlsTrust_;                           // the trust file tls_ was made with
    size_t preferred_ = 0;                           // the address of "HostName" that answered last
    uint64_t nextId_ = 1;                            // id of the next request
    uint64_t roundTrips_ = 0;                        // requests answered
    bool inFlight_ = false;                    // a request awaits its reply (the wait hook may re-enter)
    std::string resumeToken_;                  // the login's, presented by every new session
    bool loginLost_ = false;                   // the server refused resumeToken_
    std::function<void(bool)> waitHook_;       // told about long waits; empty: nobody
    std::chrono::milliseconds waitSlice_{100}; // how often waitHook_ is called
};

} // namespace cadernal

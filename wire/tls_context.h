#pragma once

#include <memory>
#include <string>

struct ssl_ctx_st;

namespace cadernal {

// The TLS settings a side of the protocol speaks with: TLS 1.2 or later, the server with its
// certificate and key, the client verifying the server's certificate against the system's
// authorities or against one file of trusted certificates (an authority, or the server's own
// certificate pinned). Shared by every connection of a program.
class TlsContext {
public:
    // Raise std::runtime_error with a Portuguese message when a file cannot be used.
    static std::shared_ptr<const TlsContext> forServer(const std::string& certificateFile,
                                                       const std::string& keyFile);
    // `trustFile` empty: the system's certificate authorities.
    static std::shared_ptr<const TlsContext> forClient(const std::string& trustFile);
    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    bool isServer() const { return server_; }
    ssl_ctx_st* native() const { return ctx_; }

private:
    TlsContext(ssl_ctx_st* ctx, bool server) : ctx_(ctx), server_(server) {}

    ssl_ctx_st* ctx_; // OpenSSL's context, owned
    bool server_;     // which side of the handshake it takes
};

} // namespace cadernal

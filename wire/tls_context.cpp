/*
 * Builds the OpenSSL contexts from which sockets start their sessions: NewContext sets what both
 * sides share, and forServer or forClient adds the server's certificate and key or the client's
 * trust anchors and peer verification. Each factory wraps the raw context in a shared_ptr before
 * loading any file, so a throw on a bad file frees it through the destructor. Failures become
 * std::runtime_error carrying OpenSSL's reason from LastError.
 */
#include "tls_context.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <stdexcept>

namespace cadernal {

namespace {

// OpenSSL's reason for the last failure, for the administrator's message.
std::string LastError() {
    // ERR_get_error takes the earliest queued code; the rest of the queue is then cleared so it
    // cannot be reported for a later failure.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return "erro desconhecido";
    char text[256];
    // Truncates a longer reason to fit the 256-byte buffer, keeping it terminated.
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

SSL_CTX* NewContext(const SSL_METHOD* method) {
    SSL_CTX* ctx = SSL_CTX_new(method);
    if (!ctx)
        throw std::runtime_error("TLS indisponível: " + LastError());
    // A peer offering only TLS 1.0 or 1.1 is refused by either side.
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    // Writes hand over what fits, so a slow reader never makes a write keep the whole buffer.
    SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    return ctx;
}

} // namespace

std::shared_ptr<const TlsContext> TlsContext::forServer(const std::string& certificateFile,
                                                        const std::string& keyFile) {
    SSL_CTX* ctx = NewContext(TLS_server_method());
    // Owned from here on, so any throw below frees ctx.
    std::shared_ptr<const TlsContext> context(new TlsContext(ctx, true));
    // The file may hold the certificate followed by its intermediates, which are sent along in the
    // handshake.
    if (SSL_CTX_use_certificate_chain_file(ctx, certificateFile.c_str()) != 1)
        throw std::runtime_error("Certificado TLS " + certificateFile + " não pôde ser lido: " + LastError());
    if (SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("Chave TLS " + keyFile + " não pôde ser lida: " + LastError());
    // Confirms the key belongs to the certificate loaded above, so a mismatched pair fails at
    // start-up instead of at the first handshake.
    if (SSL_CTX_check_private_key(ctx) != 1)
        throw std::runtime_error("A chave TLS " + keyFile + " não é a do certificado " + certificateFile +
                                 ".");
    return context;
}

std::shared_ptr<const TlsContext> TlsContext::forClient(const std::string& trustFile) {
    SSL_CTX* ctx = NewContext(TLS_client_method());
    std::shared_ptr<const TlsContext> context(new TlsContext(ctx, false));
    // Empty means the system's default certificate locations; otherwise one PEM file of trusted
    // certificates.
    const int loaded = trustFile.empty() ? SSL_CTX_set_default_verify_paths(ctx)
                                         : SSL_CTX_load_verify_locations(ctx, trustFile.c_str(), nullptr);
    if (loaded != 1)
        throw std::runtime_error("Certificados confiáveis " + (trustFile.empty() ? "do sistema" : trustFile) +
                                 " não puderam ser lidos: " + LastError());
    // A pinned certificate is its own anchor: the chain may end at it without a root above it.
    X509_VERIFY_PARAM_set_flags(SSL_CTX_get0_param(ctx), X509_V_FLAG_PARTIAL_CHAIN);
    // With peer verification a client handshake fails when the server's chain does not verify; the
    // name or address set per session in Socket::startTls is checked as part of it.
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    return context;
}

TlsContext::~TlsContext() {
    // Each session takes its own reference to the SSL_CTX, so sessions still open keep it alive
    // after this release.
    SSL_CTX_free(ctx_);
}

} // namespace cadernal

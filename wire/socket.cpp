/*
 * Wraps a non-blocking TCP descriptor and, after startTls succeeds, an OpenSSL session whose input
 * and output are memory buffers instead of the descriptor. All reads and writes end in rawWrite
 * and rawRead, which use non-blocking send and recv and fall back to wait, a poll bounded by the
 * caller's deadline. driveTls repeats one TLS call, sending what the session put in its output
 * buffer through rawWrite and filling its input buffer from rawRead until the call completes.
 * writeAll, readSome and startTls pick the plain or TLS path by whether tls_ is set, and a failed
 * startTls leaves the socket plain. connectTo produces the descriptor, trying each resolved
 * address in turn under one deadline.
 */
#include "socket.h"

#include "tls_context.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cadernal {

Socket::~Socket() {
    close();
}

// Takes over the descriptor and session and leaves the source at -1 and null, so the source's
// destructor closes nothing.
Socket::Socket(Socket&& other) noexcept : fd_(other.fd_), tls_(other.tls_) {
    other.fd_ = -1;
    other.tls_ = nullptr;
}

Socket& Socket::operator=(Socket&& other) noexcept {
    if (this != &other) {
        // Releases what this socket held before adopting the other's; the self check above keeps a
        // socket from closing its own descriptor.
        close();
        fd_ = other.fd_;
        tls_ = other.tls_;
        other.fd_ = -1;
        other.tls_ = nullptr;
    }
    return *this;
}

void Socket::close() {
    // The session goes before the descriptor, and SSL_free ignores null, so a plain socket passes
    // straight through; both members are reset, so a second close does nothing.
    SSL_free(tls_);
    tls_ = nullptr;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// Unlike close, leaves the descriptor open, so a thread waiting on it returns with the end of the
// stream; close still has to run afterwards.
void Socket::shutdown() {
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RDWR);
}

void Socket::stopReading() {
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RD);
}

// Polls in slices of at most 60000 ms, recomputing the time left each round, so a poll that times
// out or is interrupted by EINTR loops back and only the deadline yields Timeout. Example: 150 s
// left polls 60 s, 60 s, then 30 s. Any ready event, error and hang-up included, answers Ok and
// leaves the next send or recv to report it.
Socket::Status Socket::wait(short events, Deadline deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Status::Timeout;
        pollfd p{fd_, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 60000)));
        if (n > 0)
            return Status::Ok;
        if (n < 0 && errno != EINTR)
            return Status::Failed;
    }
}

Socket::Status Socket::writeAll(std::string_view data, Deadline deadline) {
    if (!tls_)
        return rawWrite(data, deadline);
    while (!data.empty()) {
        int written = 0;
        // Hands SSL_write at most 1 MiB (1048576 bytes) per call; with partial writes enabled in
        // the context, written can be less than the chunk and the loop resumes after what was
        // taken, so 2.5 MiB needs at least three calls.
        const auto chunk = static_cast<int>(std::min<size_t>(data.size(), 1 << 20));
        if (const Status s = driveTls([&] { return SSL_write(tls_, data.data(), chunk); }, deadline, written);
            s != Status::Ok)
            return s;
        data.remove_prefix(static_cast<size_t>(written));
    }
    return Status::Ok;
}

Socket::Status Socket::readSome(std::string& out, Deadline deadline) {
    if (!tls_)
        return rawRead(out, deadline);
    // Appended only on Ok, when read is the positive byte count SSL_read returned.
    char buffer[65536];
    int read = 0;
    const Status s = driveTls([&] { return SSL_read(tls_, buffer, sizeof buffer); }, deadline, read);
    if (s == Status::Ok)
        out.append(buffer, static_cast<size_t>(read));
    return s;
}

// Each pass runs the call, empties the output buffer, then classifies the outcome; on
// SSL_ERROR_WANT_READ it reads from the socket into the input buffer and tries the call again, and
// any code other than none, zero return or want-read answers Failed.
template <typename Call> Socket::Status Socket::driveTls(Call call, Deadline deadline, int& result) {
    for (;;) {
        result = call();
        // A positive answer means success for every call driven here; SSL_get_error is consulted
        // only otherwise.
        const int error = result > 0 ? SSL_ERROR_NONE : SSL_get_error(tls_, result);
        // What TLS made for the peer (records, handshake messages, an alert) leaves first.
        BIO* outgoing = SSL_get_wbio(tls_);
        char buffer[16384];
        // Drains the buffer in 16 KiB pieces; a send failure ends the call with the socket's
        // status rather than the TLS one.
        for (int n; (n = BIO_read(outgoing, buffer, sizeof buffer)) > 0;)
            if (const Status s = rawWrite(std::string_view(buffer, static_cast<size_t>(n)), deadline);
                s != Status::Ok)
                return s;
        if (error == SSL_ERROR_NONE)
            return Status::Ok;
        // The peer sent a TLS close notify, reported like a TCP end of stream.
        if (error == SSL_ERROR_ZERO_RETURN)
            return Status::Closed;
        if (error != SSL_ERROR_WANT_READ)
            return Status::Failed;
        // rawRead appends at least one byte on Ok, so each pass gives the session new input; its
        // Closed, Timeout or Failed ends the call.
        std::string incoming;
        if (const Status s = rawRead(incoming, deadline); s != Status::Ok)
            return s;
        // A memory BIO grows to take the whole piece, so nothing read from the socket is dropped.
        BIO_write(SSL_get_rbio(tls_), incoming.data(), static_cast<int>(incoming.size()));
    }
}

bool Socket::startTls(const TlsContext& context, const std::string& host, Deadline deadline,
                      std::string& error) {
    // SSL_get_error reads the thread's error queue, so older entries are cleared first to keep
    // them from being taken as this session's.
    ERR_clear_error();
    tls_ = SSL_new(context.native());
    if (!tls_) {
        error = "TLS indisponível";
        return false;
    }
    // Both BIOs pass to the session and are freed with it; the first is what the session reads,
    // the second what it writes, and driveTls moves bytes between them and the descriptor.
    SSL_set_bio(tls_, BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
    if (context.isServer()) {
        SSL_set_accept_state(tls_);
    } else {
        SSL_set_connect_state(tls_);
        // in6_addr is large enough for either family; the parsed bytes only serve to tell a
        // literal address from a name.
        in6_addr numeric{};
        const bool isAddress = inet_pton(AF_INET, host.c_str(), &numeric) == 1 ||
                               inet_pton(AF_INET6, host.c_str(), &numeric) == 1;
        if (isAddress) {
            // A literal address is matched against the certificate's IP entries, and no SNI is
            // sent for it.
            X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(tls_), host.c_str());
        } else {
            // A name is sent as SNI and becomes the name the certificate must carry.
            SSL_set_tlsext_host_name(tls_, host.c_str());
            SSL_set1_host(tls_, host.c_str());
        }
    }
    int done = 0;
    const Status s = driveTls([&] { return SSL_do_handshake(tls_); }, deadline, done);
    if (s == Status::Ok)
        return true;
    // For a client the verification code is tested before the handshake status, so a rejected
    // certificate reports its own reason instead of the generic failure below.
    const long verified = SSL_get_verify_result(tls_);
    if (!context.isServer() && verified != X509_V_OK)
        error =
            std::string("certificado do servidor recusado (") + X509_verify_cert_error_string(verified) + ")";
    else if (s == Status::Timeout)
        error = "tempo esgotado no início da conexão segura";
    else if (s == Status::Closed)
        error = "o outro lado encerrou a conexão segura (ele fala TLS?)";
    else
        error = "a conexão segura falhou (o outro lado fala TLS?)";
    // Clears what the failure left in the error queue and drops the session, so secured() is false
    // and reads and writes take the raw path again.
    ERR_clear_error();
    SSL_free(tls_);
    tls_ = nullptr;
    return false;
}

Socket::Status Socket::rawWrite(std::string_view data, Deadline deadline) {
    while (!data.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into EPIPE instead of SIGPIPE, and
        // MSG_DONTWAIT keeps send from blocking whatever the descriptor's mode, so only wait holds
        // the thread, bounded by the deadline.
        const ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data.remove_prefix(static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (const Status s = wait(POLLOUT, deadline); s != Status::Ok)
                return s;
            continue;
        }
        // EPIPE and ECONNRESET mean the peer went away and are reported as Closed; any other error
        // is Failed.
        return errno == EPIPE || errno == ECONNRESET ? Status::Closed : Status::Failed;
    }
    return Status::Ok;
}

Socket::Status Socket::rawRead(std::string& out, Deadline deadline) {
    char buffer[65536];
    for (;;) {
        // Returns after the first recv that brings data, so out grows by 1 to 65536 bytes per
        // call.
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            out.append(buffer, static_cast<size_t>(n));
            return Status::Ok;
        }
        // recv returning 0 is the peer's orderly end of stream.
        if (n == 0)
            return Status::Closed;
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
            if (const Status s = wait(POLLIN, deadline); s != Status::Ok)
                return s;
            continue;
        }
        return errno == ECONNRESET ? Status::Closed : Status::Failed;
    }
}

Socket Socket::connectTo(const std::string& host, const std::string& port, std::chrono::milliseconds timeout,
                         std::string& error) {
    // One deadline covers every address tried, not each one.
    const Deadline deadline = std::chrono::steady_clock::now() + timeout;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0) {
        error = "endereço '" + host + ":" + port + "' não encontrado (" + gai_strerror(rc) + ")";
        return Socket();
    }
    // Kept only if no socket could be created for any address; each failed attempt replaces it
    // with its own reason, so the last attempt's is reported.
    error = "sem endereço para '" + host + "'";
    for (addrinfo* a = found; a; a = a->ai_next) {
        // Non-blocking from creation so connect returns EINPROGRESS and the deadline applies; a
        // socket that fails to connect is closed by s's destructor as the loop moves on.
        Socket s(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol));
        if (!s.valid())
            continue;
        int rc = ::connect(s.fd(), a->ai_addr, a->ai_addrlen);
        if (rc < 0 && errno == EINPROGRESS) {
            const Status w = s.wait(POLLOUT, deadline);
            // With the deadline spent no later address could be tried, so the loop stops.
            if (w == Status::Timeout) {
                error = "tempo esgotado ao conectar";
                break;
            }
            // SO_ERROR holds the outcome of the pending connect; zero with the socket writable
            // means connected.
            int soError = 0;
            socklen_t len = sizeof soError;
            ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &soError, &len);
            rc = w == Status::Ok && soError == 0 ? 0 : -1;
            // Puts the connect's own error into errno so strerror below names it.
            errno = soError;
        }
        if (rc == 0) {
            // TCP_NODELAY sends small writes at once instead of holding them to combine with later
            // ones.
            const int on = 1;
            ::setsockopt(s.fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            ::freeaddrinfo(found);
            error.clear();
            return s;
        }
        error = std::strerror(errno);
    }
    ::freeaddrinfo(found);
    // An invalid socket with fd -1; error holds the reason.
    return Socket();
}

} // namespace cadernal

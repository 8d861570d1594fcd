#include "socket.h"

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

Socket::Socket(Socket&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

Socket& Socket::operator=(Socket&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void Socket::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void Socket::shutdown() {
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RDWR);
}

void Socket::stopReading() {
    if (fd_ >= 0)
        ::shutdown(fd_, SHUT_RD);
}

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
    while (!data.empty()) {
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
        return errno == EPIPE || errno == ECONNRESET ? Status::Closed : Status::Failed;
    }
    return Status::Ok;
}

Socket::Status Socket::readSome(std::string& out, Deadline deadline) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            out.append(buffer, static_cast<size_t>(n));
            return Status::Ok;
        }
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
    const Deadline deadline = std::chrono::steady_clock::now() + timeout;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int rc = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0) {
        error = "endereço '" + host + ":" + port + "' não encontrado (" + gai_strerror(rc) + ")";
        return Socket();
    }
    error = "sem endereço para '" + host + "'";
    for (addrinfo* a = found; a; a = a->ai_next) {
        Socket s(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol));
        if (!s.valid())
            continue;
        int rc = ::connect(s.fd(), a->ai_addr, a->ai_addrlen);
        if (rc < 0 && errno == EINPROGRESS) {
            const Status w = s.wait(POLLOUT, deadline);
            if (w == Status::Timeout) {
                error = "tempo esgotado ao conectar";
                break;
            }
            int soError = 0;
            socklen_t len = sizeof soError;
            ::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &soError, &len);
            rc = w == Status::Ok && soError == 0 ? 0 : -1;
            errno = soError;
        }
        if (rc == 0) {
            const int on = 1;
            ::setsockopt(s.fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            ::freeaddrinfo(found);
            error.clear();
            return s;
        }
        error = std::strerror(errno);
    }
    ::freeaddrinfo(found);
    return Socket();
}

} // namespace cadernal

#pragma once

#include <chrono>
#include <string>
#include <string_view>

struct ssl_st;

namespace cadernal {

class TlsContext;

using Deadline = std::chrono::steady_clock::time_point;

// Owns one connected TCP socket, plain or speaking TLS once startTls succeeds; every read and
// write waits at most until a deadline.
class Socket {
public:
    enum class Status : uint8_t { Ok, Closed, Timeout, Failed };

    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket();
    Socket(Socket&& other) noexcept;
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Connects to host:port within the timeout; an invalid socket and a reason in `error` otherwise.
    static Socket connectTo(const std::string& host, const std::string& port,
                            std::chrono::milliseconds timeout, std::string& error);

    // Speaks TLS from now on, as the context's side, the handshake done by the deadline; a client
    // checks that the server's certificate is trusted and names `host`. False with the reason
    // in `error` (Portuguese, for the teacher or the log).
    bool startTls(const TlsContext& context, const std::string& host, Deadline deadline, std::string& error);
    bool secured() const { return tls_ != nullptr; }

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    Status writeAll(std::string_view data, Deadline deadline);
    // Appends what arrives (at least one byte on Ok) to `out`.
    Status readSome(std::string& out, Deadline deadline);
    // Wakes any thread blocked on this socket; the peer sees the end of the stream.
    void shutdown();
    // Ends reading only: a thread waiting for data wakes to the end of the stream, while what is
    // being written still leaves.
    void stopReading();
    void close();

private:
    Status wait(short events, Deadline deadline);
    Status rawWrite(std::string_view data, Deadline deadline);
    Status rawRead(std::string& out, Deadline deadline);
    // Runs one TLS call until it completes, sending what TLS produced and feeding it what arrives;
    // `result` is the call's last answer.
    template <typename Call> Status driveTls(Call call, Deadline deadline, int& result);

    int fd_ = -1;           // the socket descriptor, -1 when none
    ssl_st* tls_ = nullptr; // the TLS session over memory buffers; null while plain
};

} // namespace cadernal

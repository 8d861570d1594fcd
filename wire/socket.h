#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace cadernal {

using Deadline = std::chrono::steady_clock::time_point;

// Owns one connected TCP socket; every read and write waits at most until a deadline.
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

    int fd_ = -1; // the socket descriptor, -1 when none
};

} // namespace cadernal

#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include <sys/types.h>

namespace cadernal::testing {

// A schoolserver executable run as a child process over a database file, on a port it picks;
// started once its log says it listens (read through a pipe: no waiting for a fixed time).
class ServerChild {
public:
    ServerChild(const std::string& executable, const std::string& db);
    ~ServerChild();
    ServerChild(const ServerChild&) = delete;
    ServerChild& operator=(const ServerChild&) = delete;

    uint16_t port() const { return port_; }
    // Ends the process at once, as a power cut or the kernel's out-of-memory killer does.
    void kill();

private:
    pid_t pid_ = -1;           // the child, -1 once ended
    std::FILE* log_ = nullptr; // the child's standard error
    uint16_t port_ = 0;        // where it listens
};

} // namespace cadernal::testing

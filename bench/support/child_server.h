#pragma once

#include <cstdint>
#include <functional>
#include <sys/types.h>

namespace cadernal::bench {

// A server run in a child process, so that its memory and CPU are its own. `serve` runs in the
// child: it starts its server and calls `listening` with the port, which returns once the parent
// stops the child (SIGTERM); `serve` then stops its server and returns, and the child exits.
class ChildServer {
public:
    using Listening = std::function<void(uint16_t port)>;

    explicit ChildServer(const std::function<void(const Listening&)>& serve);
    ~ChildServer() { stop(); }
    ChildServer(const ChildServer&) = delete;
    ChildServer& operator=(const ChildServer&) = delete;

    // Stops the child and waits for it; nothing once it is stopped.
    void stop();
    uint16_t port() const { return port_; }
    bool alive() const;
    // The child's resident memory (VmRSS) in KB; -1 when it cannot be read.
    long rssKb() const;

private:
    pid_t pid_ = 0;     // the child; 0 once stopped
    uint16_t port_ = 0; // where its server listens
};

} // namespace cadernal::bench

#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace cadernal::testing {

// netem-proxy (the Python tool that imitates a slow or failing line) run as a child process on
// loopback, in front of a server port: `options` are its own (--rtt-ms, --cut-after-bytes, ...).
// Stopped and waited for when destroyed. Shared by the tests and the benchmarks, so it links no
// test framework.
class NetemProxy {
public:
    // Raises std::runtime_error when `path` does not come up listening.
    NetemProxy(const std::string& path, uint16_t targetPort, const std::vector<std::string>& options = {});
    ~NetemProxy();
    NetemProxy(const NetemProxy&) = delete;
    NetemProxy& operator=(const NetemProxy&) = delete;

    // Where clients connect.
    uint16_t port() const { return port_; }

private:
    pid_t pid_ = 0;
    uint16_t port_ = 0;
    std::thread drain_; // reads its log lines, which would hold it up once the pipe is full
};

} // namespace cadernal::testing

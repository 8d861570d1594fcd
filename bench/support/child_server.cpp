/*
 * Forks a child that runs a server, learns the child's port over a pipe, and later stops it with
 * SIGTERM and reaps it. The constructor blocks until the child has written its port, so port()
 * holds once it returns. stop, alive and rssKb all go by pid_, which stop sets to 0.
 */
#include "child_server.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <pthread.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace cadernal::bench {

ChildServer::ChildServer(const std::function<void(const Listening&)>& serve) {
    int fds[2];
    if (pipe(fds) != 0)
        std::exit(1);
    pid_ = fork();
    if (pid_ == 0) {
        // Blocked before any thread starts, so that every thread leaves SIGTERM to sigwait.
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        serve([&](uint16_t port) {
            // The parent's constructor waits on this write, which comes only once the server
            // listens; a short write ends the child.
            if (write(fds[1], &port, sizeof port) != sizeof port)
                _exit(1);
            int signal = 0;
            sigwait(&set, &signal);
        });
        _exit(0);
    }
    if (read(fds[0], &port_, sizeof port_) != sizeof port_)
        std::exit(1);
    close(fds[0]);
    close(fds[1]);
}

void ChildServer::stop() {
    if (pid_ == 0)
        return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
}

bool ChildServer::alive() const {
    return pid_ != 0 && waitpid(pid_, nullptr, WNOHANG) == 0;
}

long ChildServer::rssKb() const {
    // The value follows the six-character label: "VmRSS:   1234 kB" gives 1234, since stol skips
    // the spaces and stops at the unit.
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    return -1;
}

} // namespace cadernal::bench

/*
 * Forks and execs the server with port 0, with its standard error piped back. The constructor
 * reads log lines until one names the listening port, so the port is known once construction ends.
 * kill() sends SIGKILL and reaps the child, and the destructor calls it before closing the pipe.
 */
#include "server_child.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace cadernal::testing {

ServerChild::ServerChild(const std::string& executable, const std::string& db) {
    int log[2];
    EXPECT_EQ(pipe(log), 0);
    pid_ = fork();
    if (pid_ == 0) {
        dup2(log[1], STDERR_FILENO);
        close(log[0]);
        execl(executable.c_str(), "schoolserver", "--db", db.c_str(), "--port", "0",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(log[1]);
    // Kept open while the child runs: a closed pipe would end it at its next log line.
    log_ = fdopen(log[0], "r");
    const std::string listening = "servidor escutando em 127.0.0.1:";
    char line[512];
    // fgets returns null at end of file, which happens when the child exits without that line, and
    // then port_ stays 0.
    while (port_ == 0 && std::fgets(line, sizeof line, log_))
        if (const char* at = std::strstr(line, listening.c_str()))
            port_ = static_cast<uint16_t>(std::atoi(at + listening.size()));
    // EXPECT marks the test failed but construction still completes.
    EXPECT_NE(port_, 0) << "the server did not start";
}

ServerChild::~ServerChild() {
    kill();
    std::fclose(log_);
}

void ServerChild::kill() {
    // pid_ is -1 after a kill, so a second call or the destructor does nothing.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

} // namespace cadernal::testing

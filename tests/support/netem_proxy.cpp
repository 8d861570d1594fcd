#include "tests/support/netem_proxy.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace cadernal::testing {

NetemProxy::NetemProxy(const std::string& path, uint16_t targetPort,
                       const std::vector<std::string>& options) {
    std::vector<std::string> args{path, "--listen", "127.0.0.1:0", "--target",
                                  "127.0.0.1:" + std::to_string(targetPort)};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // Close-on-exec: another child started later must not hold this one's pipe.
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("netem-proxy: pipe");
    pid_ = fork();
    if (pid_ == 0) {
        // Its log and its errors: the traceback of a stop with connections open is no news.
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    if (pid_ < 0) {
        close(out[0]);
        throw std::runtime_error("netem-proxy: fork");
    }
    FILE* log = fdopen(out[0], "r");
    if (!log)
        close(out[0]);
    std::string said; // what it printed before listening, told when it does not come up
    char line[256];
    while (port_ == 0 && log && std::fgets(line, sizeof line, log)) {
        const std::string text(line);
        if (text.rfind("LISTENING ", 0) == 0)
            port_ = static_cast<uint16_t>(std::stoi(text.substr(text.rfind(':') + 1)));
        else
            said += text;
    }
    if (port_ == 0) {
        if (log)
            std::fclose(log);
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        throw std::runtime_error("netem-proxy não iniciou: " + path + "\n" + said);
    }
    drain_ = std::thread([log] {
        char rest[256];
        while (std::fgets(rest, sizeof rest, log)) {
        }
        std::fclose(log);
    });
}

NetemProxy::~NetemProxy() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    drain_.join(); // the pipe ends with the process
}

} // namespace cadernal::testing

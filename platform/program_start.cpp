/*
 * Launches a program with posix_spawn and polls it for a short window to tell whether it stayed
 * up. SpawnSettings holds the spawn attributes and file actions for the one call and frees them
 * when StartAndWatch returns. A child still running when the window closes is not waited for here.
 */
#include "platform/program_start.h"

#include <QFile>

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

extern char** environ;

namespace cadernal {

namespace {

// How often a running program is looked at while it is watched.
constexpr std::chrono::milliseconds PollInterval{20};

// Spawn settings for a program that lives on its own: its own session, no blocked
// signals, and the default action for signals this program may ignore.
class SpawnSettings {
public:
    explicit SpawnSettings(const QByteArray& folder) {
        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        // The child gets SIGPIPE's default action even when this program ignores it, because
        // ignored signals would otherwise carry over to the child.
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
        posix_spawnattr_setflags(&attributes_,
                                 POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        posix_spawn_file_actions_init(&actions_);
        // The child changes into the folder before the program runs.
        posix_spawn_file_actions_addchdir_np(&actions_, folder.constData());
    }
    ~SpawnSettings() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
    posix_spawn_file_actions_t actions_;
};

QString HowItEnded(int status) {
    if (WIFEXITED(status))
        return QStringLiteral("ended with status %1").arg(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return QStringLiteral("ended by signal %1").arg(WTERMSIG(status));
    return QStringLiteral("ended");
}

} // namespace

ProgramStart StartAndWatch(const QString& program, const QString& folder, std::chrono::milliseconds window,
                           const std::function<void()>& waitHook) {
    const QByteArray path = QFile::encodeName(program);
    const SpawnSettings settings(QFile::encodeName(folder));
    // The program gets its own path as its only argument. posix_spawn, unlike posix_spawnp, does
    // not search PATH, so the path must name the file itself.
    char* const arguments[] = {const_cast<char*>(path.constData()), nullptr};
    pid_t pid = 0;
    const int error =
        posix_spawn(&pid, path.constData(), settings.actions(), settings.attributes(), arguments, environ);
    if (error != 0)
        return {false, QStringLiteral("not started: ") + QString::fromLocal8Bit(std::strerror(error))};
    // A zero window skips the loop and reports the program as running at once.
    const auto deadline = std::chrono::steady_clock::now() + window;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // With WNOHANG this returns 0 at once while the child still runs. The hook and a 20 ms
        // sleep then follow, so a 3 second window takes at most about 150 looks.
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        // ECHILD: children are reaped by the system here, so this one has ended already.
        if (ended == pid || (ended < 0 && errno == ECHILD))
            return {false, ended == pid ? HowItEnded(status) : QStringLiteral("ended")};
        if (waitHook)
            waitHook();
        std::this_thread::sleep_for(PollInterval);
    }
    return {true, {}};
}

} // namespace cadernal

#pragma once

#include <QString>

#include <chrono>
#include <functional>

namespace cadernal {

// How a started program fared in its first moments.
struct ProgramStart {
    bool running = false; // still running when the watch ended
    QString reason;       // why it did not start: not runnable, or how it ended
};

// Starts `program` in a session of its own, with `folder` as its working directory, and
// watches it for `window`: a program still running then has started; one that could not
// be run or ended within the window has not. The wait hook runs while it watches. The
// program goes on when the caller ends.
ProgramStart StartAndWatch(const QString& program, const QString& folder, std::chrono::milliseconds window,
                           const std::function<void()>& waitHook);

} // namespace cadernal

/*
 * Writes timestamped log lines to standard error, each in one write under a single mutex.
 */
#include "server_log.h"

#include "common/date_time.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace cadernal {

void logLine(std::string_view text) {
    static std::mutex mutex;
    // The line is built before locking, so the mutex covers only the write.
    const std::string line = Clock::now().isoText() + " " + std::string(text) + "\n";
    const std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace cadernal

#pragma once

#include "schoolserver/core/school_log.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace cadernal::testing {

// What the school writes to its administrator's log, kept for a test to read (from any thread).
struct LogLines {
    std::mutex mutex;
    std::vector<std::string> lines;

    SchoolLog sink() {
        return [this](const std::string& line) {
            const std::lock_guard lock(mutex);
            lines.push_back(line);
        };
    }
    // How many lines hold `part`.
    size_t count(const std::string& part) {
        const std::lock_guard lock(mutex);
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

} // namespace cadernal::testing

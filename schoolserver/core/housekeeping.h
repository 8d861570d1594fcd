#pragma once

#include "storage.h"

#include <atomic>
#include <chrono>

namespace cadernal {

// Forgets what has run out: applied actions past their days and expired resume tokens. Indexed
// deletes, cheap when there is little to forget; run in the caller's write transaction.
void ForgetExpired(Storage& storage);

// When a school's sessions forget next: at most once an interval, by whichever session asks first.
class ForgetSchedule {
public:
    // The first round is an interval away: the school forgets once when it opens.
    explicit ForgetSchedule(std::chrono::minutes interval = std::chrono::hours(1))
        : interval_(interval), last_(std::chrono::steady_clock::now().time_since_epoch().count()) {}

    // True for one caller once the interval has passed since the last true.
    bool due();

private:
    std::chrono::minutes interval_;                    // between two rounds
    std::atomic<std::chrono::steady_clock::rep> last_; // steady clock ticks of the last round
};

} // namespace cadernal

/*
 * Deletes expired rows, all measured against one shared time, and lets one caller per interval
 * start the deletion.
 */
#include "housekeeping.h"

#include "applied_actions.h"
#include "resume_tokens.h"

namespace cadernal {

void ForgetExpired(Storage& storage) {
    const DateTime now = Clock::now();
    applied_actions::ForgetOld(storage, now);
    resume_tokens::ForgetExpired(storage, now);
}

bool ForgetSchedule::due() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(interval_).count();
    auto last = last_.load();
    // Of callers who read the same last_, only the one whose compare-exchange succeeds gets true.
    return now - last >= interval && last_.compare_exchange_strong(last, now);
}

} // namespace cadernal

#include "login_throttle.h"

#include <algorithm>

namespace cadernal {

bool LoginThrottle::locked(int64_t teacher) {
    std::lock_guard lock(mutex_);
    auto it = byTeacher_.find(teacher);
    return it != byTeacher_.end() && policy_.now() < it->second.lockedUntil;
}

void LoginThrottle::failed(int64_t teacher) {
    std::lock_guard lock(mutex_);
    Failures& f = byTeacher_[teacher];
    ++f.count;
    const int over = f.count - policy_.freeFailures;
    if (over <= 0)
        return;
    // Doubling stops at the cap long before the shift could overflow.
    const int doublings = std::min(over - 1, 30);
    const auto lockFor =
        std::min<std::chrono::milliseconds>(policy_.firstLock * (int64_t{1} << doublings), policy_.maxLock);
    f.lockedUntil = policy_.now() + lockFor;
}

void LoginThrottle::succeeded(int64_t teacher) {
    std::lock_guard lock(mutex_);
    byTeacher_.erase(teacher);
}

} // namespace cadernal

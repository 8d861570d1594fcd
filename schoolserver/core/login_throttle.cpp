/*
 * byPair_ keeps each pair's failures, and recent_ orders the same keys by their last attempt. Each
 * record holds its own iterator, so touch moves it to the front in constant time, and the back is
 * evicted when the map is full. begin counts every attempt as failed up front; succeeded erases
 * the record.
 */
#include "login_throttle.h"

#include <algorithm>

namespace cadernal {

LoginThrottle::Failures& LoginThrottle::touch(const Key& key) {
    if (auto it = byPair_.find(key); it != byPair_.end()) {
        recent_.splice(recent_.begin(), recent_, it->second.recent);
        return it->second;
    }
    // The max with 1 leaves room for the pair being tried even when maxTracked is 0.
    if (byPair_.size() >= std::max<size_t>(policy_.maxTracked, 1)) {
        byPair_.erase(recent_.back());
        recent_.pop_back();
    }
    recent_.push_front(key);
    Failures& f = byPair_[key];
    f.recent = recent_.begin();
    return f;
}

LoginThrottle::Admission LoginThrottle::begin(int64_t teacher, const std::string& address) {
    const std::lock_guard lock(mutex_);
    Failures& f = touch({teacher, address});
    const auto now = policy_.now();
    // An attempt during a lock is not counted, so it does not lengthen the lock.
    if (now < f.lockedUntil)
        return {};
    ++f.count;
    Admission admitted{true, {}};
    // With the defaults, the 4th failure locks for 2 s, the 5th for 4 s and the 6th for 8 s, and
    // the lock stops growing at 15 minutes.
    if (const int over = f.count - policy_.freeFailures; over > 0) {
        // Doubling stops at the cap long before the shift could overflow.
        const int doublings = std::min(over - 1, 30);
        admitted.lock = std::min<std::chrono::milliseconds>(policy_.firstLock * (int64_t{1} << doublings),
                                                            policy_.maxLock);
        f.lockedUntil = now + admitted.lock;
    }
    return admitted;
}

void LoginThrottle::succeeded(int64_t teacher, const std::string& address) {
    const std::lock_guard lock(mutex_);
    if (auto it = byPair_.find({teacher, address}); it != byPair_.end()) {
        recent_.erase(it->second.recent);
        byPair_.erase(it);
    }
}

size_t LoginThrottle::tracked() {
    const std::lock_guard lock(mutex_);
    return byPair_.size();
}

} // namespace cadernal

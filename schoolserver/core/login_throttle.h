#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace cadernal {

// When repeated wrong passwords lock a teacher's login for a while.
struct ThrottlePolicy {
    using Clock = std::chrono::steady_clock;

    int freeFailures = 3;                                          // wrong passwords before the first lock
    std::chrono::milliseconds firstLock = std::chrono::seconds(2); // doubled at each further failure
    std::chrono::milliseconds maxLock = std::chrono::minutes(15);  // the longest lock
    std::function<Clock::time_point()> now = [] { return Clock::now(); }; // tests set the time
};

// Counts each teacher's consecutive wrong passwords across every session of the school and
// locks the teacher's login after too many; a locked attempt is answered as a wrong password
// without checking it. Thread-safe. Kept in memory: a restart forgets it.
class LoginThrottle {
public:
    explicit LoginThrottle(ThrottlePolicy policy = {}) : policy_(std::move(policy)) {}

    bool locked(int64_t teacher);
    void failed(int64_t teacher);
    void succeeded(int64_t teacher);

private:
    // One teacher's run of wrong passwords.
    struct Failures {
        int count = 0;                                 // consecutive wrong passwords
        ThrottlePolicy::Clock::time_point lockedUntil; // no check before this time
    };

    ThrottlePolicy policy_;                 // the limits and the clock
    std::mutex mutex_;                      // guards byTeacher_
    std::map<int64_t, Failures> byTeacher_; // teachers with a wrong password since their last login
};

} // namespace cadernal

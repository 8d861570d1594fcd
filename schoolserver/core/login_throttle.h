#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace cadernal {

// When repeated wrong passwords lock a teacher's login from one address for a while.
struct ThrottlePolicy {
    using Clock = std::chrono::steady_clock;

    int freeFailures = 3;                                          // wrong passwords before the first lock
    std::chrono::milliseconds firstLock = std::chrono::seconds(2); // doubled at each further failure
    std::chrono::milliseconds maxLock = std::chrono::minutes(15);  // the longest lock
    size_t maxTracked = 10000; // (teacher, address) pairs remembered; the least recent go first
    std::function<Clock::time_point()> now = [] { return Clock::now(); }; // tests set the time
};

// Counts the consecutive wrong passwords of each teacher id from each client address, across
// every session of the school, and locks that pair after too many: a stranger guessing slows
// only their own address, never the teacher at another. Every attempt takes its place before
// its password is hashed, so guesses sent in parallel count as they arrive. Thread-safe; kept
// in memory, bounded (a restart forgets it).
class LoginThrottle {
public:
    // What an attempt may do.
    struct Admission {
        bool allowed = false;             // false: locked, answer a wrong password without checking
        std::chrono::milliseconds lock{}; // when allowed: the lock this attempt starts if it is wrong
    };

    explicit LoginThrottle(ThrottlePolicy policy = {}) : policy_(std::move(policy)) {}

    // Counts the attempt as a wrong password until succeeded() clears it.
    Admission begin(int64_t teacher, const std::string& address);
    void succeeded(int64_t teacher, const std::string& address);
    // Pairs remembered now (at most policy.maxTracked).
    size_t tracked();

private:
    using Key = std::pair<int64_t, std::string>; // teacher id, client address
    // One pair's run of wrong passwords.
    struct Failures {
        int count = 0;                                 // consecutive attempts not (yet) right
        ThrottlePolicy::Clock::time_point lockedUntil; // no check before this time
        std::list<Key>::iterator recent;               // its place in recent_
    };

    // The pair's record, made the most recent; the least recent is forgotten to make room.
    Failures& touch(const Key& key);

    ThrottlePolicy policy_;          // the limits and the clock
    std::mutex mutex_;               // guards byPair_ and recent_
    std::map<Key, Failures> byPair_; // pairs with an attempt since their last login
    std::list<Key> recent_;          // the same pairs, most recently tried first
};

} // namespace cadernal

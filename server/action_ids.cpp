/*
 * Hands out random action ids, keeping each unanswered one against the size and hash of its
 * encoded steps. A resend with identical steps finds that entry and reuses its id until answered()
 * removes it. The list is bounded, so the oldest entries are forgotten.
 */
#include "action_ids.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace cadernal {

namespace {

// 128 random bits in hex: unique across the program's runs and machines.
std::string RandomId() {
    static std::random_device source;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        // Each draw gives 32 bits as eight hex digits, so four draws make a 32-character id.
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(source()));
        id += part;
    }
    return id;
}

} // namespace

std::deque<ActionIds::Unanswered>::iterator ActionIds::find(const std::string& steps) {
    const size_t hash = std::hash<std::string>{}(steps);
    return std::find_if(unanswered_.begin(), unanswered_.end(),
                        [&](const Unanswered& u) { return u.size == steps.size() && u.hash == hash; });
}

std::string ActionIds::idFor(const std::string& steps) {
    if (auto it = find(steps); it != unanswered_.end())
        return it->id;
    // At 64 entries the oldest is dropped, so a resend that comes after 64 newer unanswered
    // actions gets a fresh id.
    if (unanswered_.size() == kKept)
        unanswered_.pop_front();
    unanswered_.push_back({steps.size(), std::hash<std::string>{}(steps), RandomId()});
    return unanswered_.back().id;
}

void ActionIds::answered(const std::string& steps) {
    if (auto it = find(steps); it != unanswered_.end())
        unanswered_.erase(it);
}

} // namespace cadernal

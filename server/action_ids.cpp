#include "action_ids.h"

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
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(source()));
        id += part;
    }
    return id;
}

} // namespace

std::string ActionIds::idFor(const std::string& steps) {
    const size_t hash = std::hash<std::string>{}(steps);
    if (unansweredId_.empty() || steps.size() != unansweredSize_ || hash != unansweredHash_) {
        unansweredSize_ = steps.size();
        unansweredHash_ = hash;
        unansweredId_ = RandomId();
    }
    return unansweredId_;
}

void ActionIds::answered() {
    unansweredId_.clear();
}

} // namespace cadernal

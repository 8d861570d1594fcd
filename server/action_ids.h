#pragma once

#include <cstddef>
#include <string>

namespace cadernal {

// The ids a data module gives its actions: a fresh random one for each action, except that an
// action sent again with the very same steps after its answer was lost keeps the id of its
// first sending, so the server, which may have stored it, applies it once.
class ActionIds {
public:
    // The id for an action whose steps travel as `steps` (their encoding).
    std::string idFor(const std::string& steps);
    // The last action was answered (stored or refused): its id is spent.
    void answered();

private:
    // The steps of the action whose answer was lost, by their size and hash: they may hold a
    // password, which the program does not keep.
    size_t unansweredSize_ = 0;
    size_t unansweredHash_ = 0;
    std::string unansweredId_; // and its id; empty when every action was answered
};

} // namespace cadernal

#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace cadernal {

// The ids a data module gives its actions: a fresh random one for each action, except that an
// action sent again with the very same steps after its answer was lost keeps the id of its
// first sending, so the server, which may have stored it, applies it once. Other actions may
// go between (a renewed login, another screen's save): every unanswered action keeps its id.
class ActionIds {
public:
    // The id for an action whose steps travel as `steps` (their encoding).
    std::string idFor(const std::string& steps);
    // The action of those steps was answered (stored or refused): its id is spent.
    void answered(const std::string& steps);

private:
    // An action whose answer was lost, known by its steps' size and hash: they may hold a
    // password, which the program does not keep.
    struct Unanswered {
        size_t size = 0;
        size_t hash = 0;
        std::string id;
    };
    static constexpr size_t kKept = 64; // the oldest beyond these are forgotten

    std::deque<Unanswered>::iterator find(const std::string& steps);

    std::deque<Unanswered> unanswered_; // oldest first
};

} // namespace cadernal

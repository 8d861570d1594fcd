#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace cadernal {

// The keys given to rows a client sent with placeholders (negative ids) during one unit of work:
// an action, or a delta sent alone. Within it a generator's placeholder always stands for the same
// key, so a later row naming the placeholder reaches the row stored under the key.
class PlaceholderKeys {
public:
    std::optional<int32_t> find(const std::string& generator, int32_t placeholder) const {
        auto it = keys_.find({generator, placeholder});
        return it == keys_.end() ? std::nullopt : std::optional<int32_t>(it->second);
    }
    void remember(const std::string& generator, int32_t placeholder, int32_t key) {
        keys_[{generator, placeholder}] = key;
    }

    // Keys of a generator reserved for the unit of work before its rows were read (with the
    // first statement of its transaction), handed out in order; none once too few are left.
    void setAside(const std::string& generator, int32_t first, int32_t count) {
        aside_[generator] = {first, count};
    }
    std::optional<int32_t> takeAside(const std::string& generator, int32_t count) {
        auto it = aside_.find(generator);
        if (it == aside_.end() || it->second.second < count)
            return std::nullopt;
        auto& [next, left] = it->second;
        const int32_t first = next;
        next += count;
        left -= count;
        return first;
    }

private:
    std::map<std::pair<std::string, int32_t>, int32_t> keys_;  // (generator, placeholder) -> key
    std::map<std::string, std::pair<int32_t, int32_t>> aside_; // generator -> (next key, keys left)
};

} // namespace cadernal

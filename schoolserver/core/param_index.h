#pragma once

#include "dataset/delta.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cadernal {

// The values of a statement's placeholders, found by the placeholder's position. Values given in
// the placeholders' order (a delta's rows, most statements) are taken as they stand; others are
// looked up by name through an index built once: a statement of many rows has hundreds of
// placeholders, and a scan of the values for each would cost their square.
class ParamIndex {
public:
    // `placeholders`: the statement's names in their order; both must outlive the index.
    ParamIndex(const std::vector<std::string>& placeholders, const NamedValues& params)
        : placeholders_(placeholders), params_(params), inOrder_(params.size() == placeholders.size()) {
        for (size_t i = 0; inOrder_ && i < placeholders.size(); ++i)
            inOrder_ = params[i].first == placeholders[i];
        if (inOrder_)
            return;
        byName_.reserve(params.size());
        // A name given twice takes its last value.
        for (const auto& [name, value] : params)
            byName_[name] = &value;
    }
    // The value given for the placeholder at `position`; nullptr when none was.
    const Value* find(size_t position) const {
        if (inOrder_)
            return &params_[position].second;
        const auto it = byName_.find(placeholders_[position]);
        return it == byName_.end() ? nullptr : it->second;
    }

private:
    const std::vector<std::string>& placeholders_;
    const NamedValues& params_;
    bool inOrder_; // params_ name the placeholders one by one, in their order
    std::unordered_map<std::string_view, const Value*> byName_; // otherwise: views into params_
};

} // namespace cadernal

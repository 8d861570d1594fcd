#pragma once

#include "dataset/delta.h"

#include <string_view>
#include <unordered_map>

namespace cadernal {

// A statement's values by name, looked up once per placeholder: a statement of many rows has
// hundreds of placeholders, and a scan of the values for each would cost their square.
class ParamIndex {
public:
    explicit ParamIndex(const NamedValues& params) {
        values_.reserve(params.size());
        // A name given twice takes its last value.
        for (const auto& [name, value] : params)
            values_[name] = &value;
    }
    // The value given for `name`; nullptr when none was.
    const Value* find(std::string_view name) const {
        const auto it = values_.find(name);
        return it == values_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string_view, const Value*> values_; // views into the statement's values
};

} // namespace cadernal

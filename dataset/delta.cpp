#include "delta.h"

#include <algorithm>

namespace cadernal {

const std::string* RepeatedName(const NamedValues& values) {
    // Pointers to the names, sorted by name: one allocation a row, where a set cost one a field.
    std::vector<const std::string*> names;
    names.reserve(values.size());
    for (const auto& [name, value] : values)
        names.push_back(&name);
    std::sort(names.begin(), names.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    const auto twice = std::adjacent_find(
        names.begin(), names.end(), [](const std::string* a, const std::string* b) { return *a == *b; });
    return twice == names.end() ? nullptr : *twice;
}

} // namespace cadernal

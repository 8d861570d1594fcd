#pragma once

#include "value.h"

#include <string>
#include <utility>
#include <vector>

namespace cadernal {

using NamedValues = std::vector<std::pair<std::string, Value>>;

// One change of a dataset's change log as it travels to the provider.
struct DeltaRow {
    enum class Kind : uint8_t { Insert, Modify, Delete };
    Kind kind = Kind::Insert;
    // Insert: every written field. Modify: only the fields that changed. Delete: empty.
    NamedValues values;
    // Modify and Delete: the row's original values (key fields among them) that locate it.
    NamedValues original;

    bool operator==(const DeltaRow&) const = default;
};

struct Delta {
    std::vector<DeltaRow> rows;
};

// A row of a delta that the provider could not apply.
struct ApplyError {
    size_t row = 0; // index into Delta::rows
    std::string message;

    bool operator==(const ApplyError&) const = default;
};

} // namespace cadernal

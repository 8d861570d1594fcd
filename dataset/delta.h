#pragma once

#include "value.h"

#include <string>
#include <utility>
#include <vector>

namespace cadernal {

using NamedValues = std::vector<std::pair<std::string, Value>>;

// A name given twice among the values (each such name's first copy); nullptr when every name is
// given once. Exact names, as the values were sent.
const std::string* RepeatedName(const NamedValues& values);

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

// A key the provider gave an inserted row that arrived with a placeholder: a negative value in
// the key field of a table whose keys come from a generator.
struct AssignedKey {
    int32_t placeholder = 0;
    int32_t key = 0;

    bool operator==(const AssignedKey&) const = default;
};

} // namespace cadernal

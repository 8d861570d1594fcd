#pragma once

#include "value.h"

#include <string>
#include <vector>

namespace cadernal {

// The declaration of one field as a provider delivers it and a dataset holds it.
struct FieldDef {
    std::string name;
    ValueType type = ValueType::Text;
    int size = 0;                // characters of a text field; 0 for the other types
    bool key = false;            // locates the stored row when updates are applied
    bool notWritten = false;     // delivered but never sent back in an update
    bool required = false;       // may not be null when a row is posted
    bool readOnly = false;       // cannot be changed through the dataset
    std::string displayFormat{}; // "0.0", "0.00", "0.00 %", "R$ 0.00" or empty
    std::string editFormat{};

    bool operator==(const FieldDef&) const = default;
};

// A named, typed parameter of a provider or a dataset.
struct Param {
    std::string name;
    ValueType type = ValueType::Null;
    Value value;

    bool operator==(const Param&) const = default;
};
using ParamList = std::vector<Param>;

using Row = std::vector<Value>;

// What a provider answers to an open: the field declarations in order, then the rows.
struct ResultSet {
    std::vector<FieldDef> fields;
    std::vector<Row> rows;
};

} // namespace cadernal

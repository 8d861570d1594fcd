#pragma once

#include "field_def.h"

#include <string>
#include <string_view>

namespace cadernal {

// The named, typed input parameters of a dataset, sent to its provider on open.
class Params {
public:
    Param& add(std::string name, ValueType type);
    // Raises DataSetError naming the dataset and the parameter when it is missing.
    Param& paramByName(std::string_view name);
    Param* findParam(std::string_view name);
    void clear() { list_.clear(); }
    // Keeps the names and types, empties every value.
    void clearValues() {
        for (Param& p : list_)
            p.value = Value();
    }
    // Replaces the list with a provider's announcement.
    void assign(ParamList list) { list_ = std::move(list); }
    const ParamList& list() const { return list_; }
    void setOwnerName(std::string name) { ownerName_ = std::move(name); }

private:
    ParamList list_;        // in declaration order
    std::string ownerName_; // the dataset's name, for the messages
};

} // namespace cadernal

/*
 * Keeps a dataset's parameters in declaration order and finds them by name whatever the case.
 */
#include "params.h"

#include "data_set_error.h"
#include "names.h"

namespace cadernal {

Param& Params::add(std::string name, ValueType type) {
    // Adding a name that already exists only changes its type. The stored value and the spelling
    // of the name stay.
    if (Param* existing = findParam(name)) {
        existing->type = type;
        return *existing;
    }
    list_.push_back(Param{std::move(name), type, Value()});
    return list_.back();
}

Param& Params::paramByName(std::string_view name) {
    if (Param* p = findParam(name))
        return *p;
    // The message names the parameter as asked and the owning dataset.
    throw DataSetError("Parâmetro '" + std::string(name) + "' não encontrado em '" + ownerName_ + "'");
}

Param* Params::findParam(std::string_view name) {
    for (Param& p : list_)
        if (SameName(p.name, name))
            return &p;
    return nullptr;
}

} // namespace cadernal

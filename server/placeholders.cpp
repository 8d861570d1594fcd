#include "server/placeholders.h"

#include <algorithm>

namespace cadernal {

namespace {

// The field generated keys go to.
constexpr const char* kIdField = "ID";

// The row's id among `values` (NamedValues, const or not) when it is a placeholder.
template <typename Values> auto* Placeholder(Values& values) {
    decltype(&values.front().second) found = nullptr;
    for (auto& [name, value] : values)
        if (name == kIdField && value.type() == ValueType::Integer && value.asInteger() < 0)
            found = &value;
    return found;
}

// Calls f with the id value of each row of the steps that is a placeholder: of new rows when
// `inserted`, of the rows changed or deleted otherwise.
template <typename Steps, typename F> void EachPlaceholder(Steps& steps, bool inserted, F f) {
    for (auto& step : steps) {
        if (step.kind != RequestKind::ApplyDelta)
            continue;
        for (auto& row : step.delta.rows) {
            const bool insert = row.kind == DeltaRow::Kind::Insert;
            if (insert != inserted)
                continue;
            if (auto* id = Placeholder(insert ? row.values : row.original))
                f(*id);
        }
    }
}

std::vector<int32_t> Collect(const std::vector<Request>& steps, bool inserted) {
    std::vector<int32_t> found;
    EachPlaceholder(steps, inserted, [&](const Value& id) {
        if (std::find(found.begin(), found.end(), id.asInteger()) == found.end())
            found.push_back(id.asInteger());
    });
    return found;
}

} // namespace

std::vector<int32_t> InsertedPlaceholders(const std::vector<Request>& steps) {
    return Collect(steps, true);
}

std::vector<int32_t> NamedPlaceholders(const std::vector<Request>& steps) {
    return Collect(steps, false);
}

void NameByKeys(std::vector<Request>& steps, const std::map<int32_t, int32_t>& keys) {
    EachPlaceholder(steps, false, [&](Value& id) {
        if (auto it = keys.find(id.asInteger()); it != keys.end())
            id = Value(it->second);
    });
}

} // namespace cadernal

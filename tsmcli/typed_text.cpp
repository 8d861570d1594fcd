/*
 * Turns command-line text into typed values: typed splits "TYPE:VALUE" at its first colon, finds
 * the type by name and has Value::fromText read the rest. parseNamedParam first splits off the
 * name at the first '='.
 */
#include "typed_text.h"

#include "common/my_error.h"

#include <utility>

namespace cadernal {

namespace {

ValueType typeNamed(std::string_view name) {
    // Tries each value from 0 up to Boolean's, comparing the name with each one's ValueTypeName.
    for (int t = 0; t <= static_cast<int>(ValueType::Boolean); ++t)
        if (name == ValueTypeName(static_cast<ValueType>(t)))
            return static_cast<ValueType>(t);
    throw ConvertError("tipo desconhecido '" + std::string(name) + "'");
}

std::pair<ValueType, Value> typed(std::string_view text) {
    // Only the first colon splits, so in "text:a:b" the value read is "a:b".
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        throw ConvertError("'" + std::string(text) + "' não tem a forma TIPO:VALOR");
    const ValueType type = typeNamed(text.substr(0, colon));
    return {type, Value::fromText(type, text.substr(colon + 1))};
}

} // namespace

Value parseTypedValue(std::string_view text) {
    return typed(text).second;
}

Param parseNamedParam(std::string_view text) {
    const size_t equals = text.find('=');
    // An '=' at position 0 would leave an empty name, so it is refused too.
    if (equals == std::string_view::npos || equals == 0)
        throw ConvertError("'" + std::string(text) + "' não tem a forma NOME=TIPO:VALOR");
    auto [type, value] = typed(text.substr(equals + 1));
    return Param{std::string(text.substr(0, equals)), type, std::move(value)};
}

} // namespace cadernal

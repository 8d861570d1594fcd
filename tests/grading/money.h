#pragma once

#include "common/currency.h"

#include <optional>
#include <string>

namespace cadernal {

// Marks in the tests' tables are written as decimal text ("4.35"), as a teacher types them.
inline Currency M(const char* text) {
    return Currency::parse(text);
}

// An empty mark.
inline constexpr std::nullopt_t Vazia = std::nullopt;

// A mark for a failure message.
inline std::string Texto(const std::optional<Currency>& nota) {
    return nota ? nota->text() : "(vazia)";
}

} // namespace cadernal

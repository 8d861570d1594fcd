#pragma once

#include "common/currency.h"

#include <optional>
#include <span>

namespace cadernal {

// NOTATOTAL of the evaluation sheet: the points earned in every evaluation (extras
// included, an empty mark counting 0), rounded to one decimal and, with ARREDONDAR15 = 1,
// to the half point. Empty when the sum is not above zero: no marks, no total.
std::optional<Currency> NotaTotal(std::span<const std::optional<Currency>> pontos, bool arredondar15);

} // namespace cadernal

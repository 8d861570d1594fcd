#pragma once

#include "common/currency.h"

#include <string>
#include <string_view>

namespace cadernal {

// Writes a number with a field's display or edit format: a number pattern of digits
// ('0', with '#' taken as '0'), an optional ',' for thousands and '.' before the
// decimals; any other characters are kept as they stand ("0.0", "0.00 %",
// "R$ 0.00", "#,##0.00"). Rounds half away from zero on the value's decimal digits
// (fifteen significant ones for a double, so 2.675 shows "2.68"). An empty format
// gives the plain text of the value.
std::string FormatNumber(std::string_view format, double value);
std::string FormatCurrency(std::string_view format, Currency value);

} // namespace cadernal

#pragma once

#include "common/currency.h"

#include <optional>
#include <string>
#include <string_view>

namespace cadernal {

// Converts a number text in the program's format ("." decimal, optional sign and
// exponent, blanks around allowed); raises ConvertError otherwise.
double StrToFloat(std::string_view text);

// The shortest text of a value with at most 15 significant digits: plain notation
// when 0.00001 <= |v| < 1e15, exponent notation ("1.5E-6") otherwise.
std::string FloatToStr(double value);

// printf "%.<decimals>f" of a value.
std::string FormatFixed(double value, int decimals);

// A number as the teacher types it: digits with at most one decimal separator ("." or ","),
// at most four decimals, blanks around; none for anything else (empty, a sign, letters).
std::optional<Currency> NumeroDigitado(const std::string& texto);

} // namespace cadernal

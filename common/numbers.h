#pragma once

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

} // namespace cadernal

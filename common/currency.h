#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cadernal {

// A money or mark value: fixed point with four decimals, stored as ten-thousandths.
class Currency {
public:
    Currency() = default;
    static Currency fromUnits(int64_t tenThousandths);
    // Nearest value with four decimals, half away from zero.
    static Currency fromDouble(double value);
    // A number text in the program's format; raises ConvertError otherwise.
    static Currency parse(std::string_view text);

    int64_t units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / 10000.0; }
    // Decimal text with the given decimals (0 to 4), rounded half away from zero.
    std::string text(int decimals = 4) const;

    auto operator<=>(const Currency&) const = default;

private:
    int64_t units_ = 0;
};

// Converts a text to a currency value and formats it back with two decimals;
// raises eMyError with the conversion's message when the text is not a number.
std::string FormataMoeda(std::string_view text);

} // namespace cadernal

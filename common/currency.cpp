/*
 * Fixed-point money values kept as ten-thousandths: built from doubles or number texts with a
 * range check, and printed back as decimal text using integer rounding only.
 */
#include "currency.h"

#include "my_error.h"
#include "numbers.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace cadernal {

Currency Currency::fromUnits(int64_t tenThousandths) {
    Currency c;
    c.units_ = tenThousandths;
    return c;
}

Currency Currency::fromDouble(double value) {
    const double scaled = value * 10000.0;
    // The bound stays below the int64 limit of about 9.22e18, so llround cannot overflow; NaN and
    // infinity are rejected here too.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        throw ConvertError("'" + FloatToStr(value) + "' está fora da faixa de um valor monetário");
    // Round on the shortest decimal text so that 2.675 stays 2.675 and not 2.67499...
    return fromUnits(std::llround(StrToFloat(FloatToStr(value)) * 10000.0));
}

Currency Currency::parse(std::string_view text) {
    return fromDouble(StrToFloat(text));
}

std::string Currency::text(int decimals) const {
    // The divisor drops the unwanted digits: at 2 decimals it is 100, so 12345 units (1.2345)
    // become (12345+50)/100 = 123, and scale 100 splits that into "1" and "23", giving "1.23".
    const int64_t divisor = decimals >= 4 ? 1
                                          : (decimals == 3   ? 10
                                             : decimals == 2 ? 100
                                             : decimals == 1 ? 1000
                                                             : 10000);
    const bool negative = units_ < 0;
    // Negating through unsigned keeps the most negative int64 representable.
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(units_) : uint64_t(units_);
    const uint64_t rounded = (magnitude + uint64_t(divisor) / 2) / uint64_t(divisor);
    const uint64_t scale = 10000 / uint64_t(divisor);
    std::string result = std::to_string(rounded / scale);
    if (decimals > 0) {
        std::string fraction = std::to_string(rounded % scale);
        // Left-pads the fraction with zeros: 1050 units at 2 decimals give rounded 105, fraction
        // "5", printed "1.05".
        result += "." + std::string(static_cast<size_t>(decimals) - fraction.size(), '0') + fraction;
    }
    // No sign when the value rounds to zero: -10 units at 2 decimals give (10+50)/100 = 0, printed
    // "0.00".
    return negative && rounded != 0 ? "-" + result : result;
}

std::string FormataMoeda(std::string_view text) {
    try {
        return Currency::parse(text).text(2);
    } catch (const ConvertError& error) {
        throw eMyError(error.what());
    }
}

} // namespace cadernal

/*
 * Two mark-rounding rules: one rounds a value on its printed decimal text to n places, and the
 * other snaps the fractional part to whole or half points on a scale of ten-thousandths.
 */
#include "rounding.h"

#include "numbers.h"

#include <cmath>
#include <string>

namespace cadernal {

double ArredondaValor(int n, double value) {
    if (n == 0)
        n = 2;
    // Working on FloatToStr's shortest text avoids binary residue: 2.675 truncates to "2.67", the
    // next digit '5' adds 0.01, and the result is 2.68.
    const std::string text = FloatToStr(value);
    size_t separator = text.find('.');
    if (separator == std::string::npos)
        separator = text.find(',');

    std::string truncated = text;
    double increment = 0;
    if (separator != std::string::npos) {
        truncated = text.substr(0, separator + 1 + static_cast<size_t>(n));
        const size_t next = separator + 1 + static_cast<size_t>(n);
        if (next < text.size() && text[next] >= '5' && text[next] <= '9')
            increment = StrToFloat("0." + std::string(static_cast<size_t>(n - 1), '0') + "1");
    }

    const double t = StrToFloat(truncated);
    double result = value;
    // The increment follows the sign, so -2.675 gives -2.68; when the truncation is zero, the
    // original value goes on and FormatFixed alone rounds it.
    if (t > 0)
        result = t + increment;
    else if (t < 0)
        result = t - increment;
    // Printing at n places and reading back removes the float noise left by the addition.
    return StrToFloat(FormatFixed(result, n));
}

double ArredondaMeioPonto(double value) {
    const double whole = std::trunc(value);
    const double fraction = value - whole;
    // Whole numbers and negative values are returned unchanged.
    if (!(fraction > 0))
        return value;

    // nearbyint follows the default rounding mode: ties to even.
    double f = std::nearbyint(fraction * 10000);
    // Fractions between the bands match none and are kept: 7.25 (f 2500) stays 7.25.
    if (f >= 1000 && f <= 2000)
        f = 0;
    else if (f >= 3000 && f <= 5000)
        f = 5000;
    else if (f >= 6000 && f <= 7000)
        f = 5000;
    else if (f >= 8000 && f <= 9000)
        f = 10000;
    return (std::nearbyint(whole * 10000) + f) / 10000;
}

} // namespace cadernal

#include "display_format.h"

#include "common/numbers.h"
#include "common/rounding.h"

#include <cmath>

namespace cadernal {

namespace {

bool isPatternChar(char c) { return c == '0' || c == '#' || c == '.' || c == ','; }

// Thousand separators every three digits of the whole part of a fixed text.
std::string groupThousands(const std::string& fixed) {
    const size_t start = fixed[0] == '-' ? 1 : 0;
    const size_t dot = fixed.find('.');
    const size_t end = dot == std::string::npos ? fixed.size() : dot;
    std::string out = fixed.substr(0, start);
    for (size_t i = start; i < end; ++i) {
        if (i > start && (end - i) % 3 == 0)
            out += ',';
        out += fixed[i];
    }
    return out + fixed.substr(end);
}

std::string fixedText(double value, int decimals) {
    // The decimal-text rounding cannot read exponent texts; values that small round to zero.
    if (std::fabs(value) < 1e-5)
        value = 0;
    const double rounded = decimals == 0 ? std::round(value) : ArredondaValor(decimals, value);
    std::string text = FormatFixed(rounded, decimals);
    if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-')
        text.erase(0, 1);
    return text;
}

} // namespace

std::string FormatNumber(std::string_view format, double value) {
    const size_t begin = format.find_first_of("0#");
    if (begin == std::string_view::npos)
        return FloatToStr(value) + std::string(format);
    size_t end = begin;
    while (end < format.size() && isPatternChar(format[end]))
        ++end;
    const std::string_view pattern = format.substr(begin, end - begin);
    const size_t dot = pattern.find('.');
    const int decimals = dot == std::string_view::npos ? 0 : int(pattern.size() - dot - 1);
    std::string number = fixedText(value, decimals);
    if (pattern.find(',') != std::string_view::npos)
        number = groupThousands(number);
    return std::string(format.substr(0, begin)) + number + std::string(format.substr(end));
}

} // namespace cadernal

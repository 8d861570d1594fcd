/*
 * Turns a double or Currency into text by a pattern. The pattern's digit run gives the number of
 * decimals and whether to group thousands. The number is then rounded to a whole count of those
 * decimals and written out, and the text around the run is kept unchanged. Doubles up to four
 * decimals and below 1e14 are rounded on their fifteen-digit decimal form, so the binary error of
 * the double does not flip a half. Other doubles go through FormatFixed.
 */
#include "display_format.h"

#include "common/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cadernal {

namespace {

bool isPatternChar(char c) {
    return c == '0' || c == '#' || c == '.' || c == ',';
}

uint64_t powerOfTen(int n) {
    uint64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// magnitude / divisor, rounded half away from zero.
uint64_t divideRounded(uint64_t magnitude, uint64_t divisor) {
    // Rounds a half up by comparing the remainder with what is left to the divisor: 25/10 gives
    // q=2, r=5, and 5 >= 5 gives 3, while 24/10 gives r=4 < 6 and stays 2.
    const uint64_t q = magnitude / divisor, r = magnitude % divisor;
    return r >= divisor - r ? q + 1 : q;
}

// A number given as its magnitude times 10^decimals, written with the decimals.
std::string fixedText(uint64_t scaled, bool negative, int decimals) {
    std::string digits = std::to_string(scaled);
    // Pads with zeros so that a whole digit stays before the point: scaled 5 with two decimals
    // becomes "005", then "0.05".
    if (digits.size() <= size_t(decimals))
        digits.insert(0, size_t(decimals) + 1 - digits.size(), '0');
    if (decimals > 0)
        digits.insert(digits.size() - size_t(decimals), ".");
    // No minus sign when the rounded magnitude is zero, so -0.001 with two decimals shows "0.00".
    return (negative && scaled != 0 ? "-" : "") + digits;
}

// The value with the decimals, rounded on its fifteen significant digits.
std::string fixedText(double value, int decimals) {
    // Values that are not finite, too large for the fifteen-digit scaling, or with more than four
    // decimals go to FormatFixed.
    if (!std::isfinite(value) || std::fabs(value) >= 1e14 || decimals > 4)
        return FormatFixed(value, decimals);
    char text[32];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
    // text is "d.ddddddddddddddde±x": fifteen digits and the exponent of the first.
    std::string digits = std::string(1, text[0]) + std::string(text + 2, 14);
    // With 2.675 and two decimals: shift = 0 - 14 + 2 = -12. Then 267500000000000 / 10^12 rounds
    // to 268, which is written "2.68".
    const int shift = std::atoi(text + 17) - 14 + decimals;
    const uint64_t significand = std::strtoull(digits.c_str(), nullptr, 10);
    uint64_t scaled = 0;
    if (shift >= 0)
        scaled = significand * powerOfTen(shift);
    else if (shift > -19)
        scaled = divideRounded(significand, powerOfTen(-shift));
    return fixedText(scaled, value < 0, decimals);
}

std::string fixedText(Currency value, int decimals) {
    if (decimals > 4)
        return FormatFixed(value.toDouble(), decimals);
    const int64_t units = value.units();
    // Takes the magnitude in unsigned arithmetic, so even the most negative int64 negates without
    // overflow.
    const uint64_t magnitude = units < 0 ? uint64_t(0) - uint64_t(units) : uint64_t(units);
    // Units carry four decimals: units -123456 with two decimals divides 123456 by 100. That gives
    // 1234 with remainder 56, which rounds to 1235 and is written "-12.35".
    const uint64_t scaled = decimals >= 4 ? magnitude * powerOfTen(decimals - 4)
                                          : divideRounded(magnitude, powerOfTen(4 - decimals));
    return fixedText(scaled, units < 0, decimals);
}

// Thousand separators every three digits of the whole part of a fixed text.
std::string groupThousands(const std::string& fixed) {
    const size_t start = fixed[0] == '-' ? 1 : 0;
    const size_t dot = fixed.find('.');
    const size_t end = dot == std::string::npos ? fixed.size() : dot;
    std::string out = fixed.substr(0, start);
    for (size_t i = start; i < end; ++i) {
        // A comma goes before each digit that has a multiple of three digits from it to the point,
        // the first digit excepted: "-1234567.89" becomes "-1,234,567.89".
        if (i > start && (end - i) % 3 == 0)
            out += ',';
        out += fixed[i];
    }
    return out + fixed.substr(end);
}

std::string plainText(double value) {
    return FloatToStr(value);
}
std::string plainText(Currency value) {
    return FloatToStr(value.toDouble());
}

template <class Number> std::string format(std::string_view pattern, Number value) {
    // A pattern with no '0' or '#' gives the plain text followed by the whole pattern.
    const size_t begin = pattern.find_first_of("0#");
    if (begin == std::string_view::npos)
        return plainText(value) + std::string(pattern);
    size_t end = begin;
    while (end < pattern.size() && isPatternChar(pattern[end]))
        ++end;
    const std::string_view digits = pattern.substr(begin, end - begin);
    const size_t dot = digits.find('.');
    // For "R$ #,##0.00" the run is "#,##0.00" with its '.' at 5, so decimals = 8 - 5 - 1 = 2, and
    // the prefix "R$ " is kept.
    const int decimals = dot == std::string_view::npos ? 0 : int(digits.size() - dot - 1);
    std::string number = fixedText(value, decimals);
    if (digits.find(',') != std::string_view::npos)
        number = groupThousands(number);
    return std::string(pattern.substr(0, begin)) + number + std::string(pattern.substr(end));
}

} // namespace

std::string FormatNumber(std::string_view pattern, double value) {
    return format(pattern, value);
}

std::string FormatCurrency(std::string_view pattern, Currency value) {
    return format(pattern, value);
}

} // namespace cadernal

/*
 * Tests ArredondaValor, which rounds through the decimal text that FloatToStr writes, and
 * FloatToStr itself, which gives the shortest text with up to fifteen digits and E notation at
 * small and large magnitudes. It also tests ArredondaMeioPonto, which snaps grades to halves only
 * for exact tenths. The cases pin the edge rules: zero decimals, values already short enough,
 * exponent text and values between the bands.
 */
#include "common/my_error.h"
#include "common/numbers.h"
#include "common/rounding.h"

#include <gtest/gtest.h>

using namespace cadernal;

TEST(ArredondaValor, RoundsHalfAwayFromZeroOnTheDecimalText) {
    struct Case {
        int n;
        double value;
        double expected;
    };
    // Working on the text avoids binary error: the double nearest 2.675 lies just below it, yet
    // its text "2.675" rounds up to 2.68.
    const Case cases[] = {
        {2, 2.675, 2.68},   {2, 2.674, 2.67},    {1, 7.45, 7.5},
        {2, -1.005, -1.01}, {0, 3.14159, 3.14}, // 0 decimals means 2
        {2, 5, 5},                              // whole number: only reformatted
        {2, 1.5, 1.5},                          // fewer decimals than n+1
        {2, 0.005, 0.01},                       // truncates to 0: the value itself, then "%.2f"
        {1, 59.95, 60.0},   {4, 59.99995, 60.0}, {2, 0.000001, 0.0}, // "1E-6": no separator, only formatted
        {2, 1e16, 1e16},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ArredondaValor(c.n, c.value), c.expected) << c.n << ", " << c.value;
}

TEST(ArredondaValor, ExponentTextWithSeparatorRaisesTheConversionError) {
    // FloatToStr gives "1.5E-6" here, and the separator inside that exponent text makes the
    // conversion raise ConvertError. "1E-6" has no separator and passes.
    EXPECT_THROW(ArredondaValor(2, 0.0000015), ConvertError);
}

TEST(FloatToStr, ShortestTextWithFifteenDigits) {
    const std::pair<double, const char*> cases[] = {
        {2.675, "2.675"},   {0.00001, "0.00001"},
        {0.000001, "1E-6"}, {0.0000015, "1.5E-6"},
        {-1.005, "-1.005"}, {100, "100"},
        {1e15, "1E15"},     {123456789012345, "123456789012345"},
        {0.1 + 0.2, "0.3"}, {0, "0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FloatToStr(value), text);
}

TEST(ArredondaMeioPonto, MapsTenthsToHalfPoints) {
    // As tested, tenths .1 and .2 drop to the whole and .3, .5 and .7 go to the half. Tenths .8
    // and .9 rise to the next whole. Values with a hundredths digit, negatives and values under
    // one tenth are left unchanged.
    const std::pair<double, double> cases[] = {
        {7.2, 7.0},  {7.1, 7.0},   {7.3, 7.5},   {7.5, 7.5},   {7.7, 7.5},   {7.8, 8.0},
        {9.9, 10.0}, {7.05, 7.05}, {7.25, 7.25}, {7.55, 7.55}, {7.95, 7.95}, // between the bands: unchanged
        {7.0, 7.0},  {-2.3, -2.3}, {0.04, 0.04},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_DOUBLE_EQ(ArredondaMeioPonto(value), expected) << value;
}

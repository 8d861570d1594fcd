/*
 * Table tests of how numbers and the four-decimal currency type are formatted for display. They
 * pin the rounding. Halves go away from zero on both signs, so 7.45 gives 7.5 and -7.45 gives
 * -7.5, and 2.675 gives 2.68 even though its double lies just below the half. 2.00495 gives 2.00,
 * so the value is not rounded twice. A result that rounds to zero loses its minus sign. An empty
 * format writes the number plainly, and prefixes, suffixes and grouping in the format are copied
 * around the digits.
 */
#include "dataset/display_format.h"

#include <gtest/gtest.h>

using namespace cadernal;

TEST(FormatNumber, WritesTheFormatsOfTheCatalogue) {
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"0.0", 7.45, "7.5"},
        {"0.0", 7.44, "7.4"},
        {"0.0", -0.04, "0.0"},
        {"0.00", 2.675, "2.68"},
        {"0.00", 10, "10.00"},
        {"0.00 %", 12.5, "12.50 %"},
        {"R$ 0.00", 1234.5, "R$ 1234.50"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"0", 2.5, "3"},
        {"", 7.25, "7.25"},
        {"0.0", 1e-7, "0.0"},
        {"0.00", 2.00495, "2.00"},
        {"0.0", -7.45, "-7.5"},
        {"0.000000", 1.5, "1.500000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.format, c.value), c.expected) << c.format << " " << c.value;
}

TEST(FormatCurrency, RoundsTheExactFourDecimals) {
    const std::pair<const char*, const char*> cases[] = {
        {"7.45", "7.5"}, {"7.4499", "7.4"}, {"-0.05", "-0.1"}, {"-0.0499", "0.0"}, {"82", "82.0"},
    };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(FormatCurrency("0.0", Currency::parse(stored)), shown) << stored;
    EXPECT_EQ(FormatCurrency("R$ #,##0.00", Currency::parse("1234567.125")), "R$ 1,234,567.13");
}

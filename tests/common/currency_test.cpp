/*
 * Tests FormataMoeda, which turns numeric text into a two-decimal text, rounding half away from
 * zero and raising eMyError on anything else. It also tests Currency, a fixed-point amount counted
 * in ten-thousandths.
 */
#include "common/currency.h"
#include "common/my_error.h"

#include <gtest/gtest.h>

using namespace cadernal;

TEST(FormataMoeda, FormatsWithTwoDecimalsHalfAwayFromZero) {
    const std::pair<const char*, const char*> cases[] = {
        {"10", "10.00"},   {"2.125", "2.13"},        {"-2.125", "-2.13"}, {"0.004", "0.00"},
        {" 7.5 ", "7.50"}, {"1234.5678", "1234.57"}, {"1E2", "100.00"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(FormataMoeda(text), expected) << text;
}

TEST(FormataMoeda, NonNumbersRaiseEMyErrorWithTheConversionMessage) {
    for (const char* text : {"", "abc", "1,5", "1.2.3", "--1"}) {
        try {
            FormataMoeda(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const eMyError& e) {
            EXPECT_NE(std::string(e.what()).find("não é um valor numérico válido"), std::string::npos);
        }
    }
}

TEST(Currency, KeepsFourDecimalsExactly) {
    // In ten-thousandths, 2.675 is exactly 26750, and 0.1 + 0.2 lands on exactly 3000 despite the
    // binary error of the double.
    EXPECT_EQ(Currency::fromDouble(2.675).units(), 26750);
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2).units(), 3000);
    // Parsing rounds at the fifth decimal: 59.99995 goes up to 600000 units, i.e. 60.0000.
    EXPECT_EQ(Currency::parse("59.99995").units(), 600000);
    EXPECT_EQ(Currency::fromUnits(-5).text(), "-0.0005");
    // Rounding -0.0005 to two decimals gives zero, and the sign is dropped.
    EXPECT_EQ(Currency::fromUnits(-5).text(2), "0.00");
}

/*
 * Checks NotaTotal, which adds an evaluation's marks, rounds the sum to one decimal and, when
 * arredondar15 is set, rounds it to the nearest half point.
 */
#include "grading/evaluation_total.h"

#include "money.h"

#include <gtest/gtest.h>

#include <vector>

namespace cadernal {
namespace {

using Pontos = std::vector<std::optional<Currency>>;

TEST(NotaTotal, SumRoundedToOneDecimalAndToTheHalfPoint) {
    struct Case {
        const char* name;
        Pontos pontos;
        bool arredondar15;
        std::optional<Currency> total;
    };
    // At the half point, 7.2 goes down to 7, 7.3 up to 7.5, 7.7 down to 7.5 and 7.8 up to 8. Empty
    // marks add 0, but marks that are all empty or all zero, or no marks at all, give no total
    // rather than 0.
    const Case cases[] = {
        {"3.25 + 4.2 = 7.45 rounds up", {M("3.25"), M("4.2")}, false, M("7.5")},
        {"3.1 + 4.2", {M("3.1"), M("4.2")}, false, M("7.3")},
        {"3.1 + 4.2, half point", {M("3.1"), M("4.2")}, true, M("7.5")},
        {"7.2 to the half point", {M("7.2")}, true, M("7")},
        {"7.3 to the half point", {M("7.3")}, true, M("7.5")},
        {"7.7 to the half point", {M("7.7")}, true, M("7.5")},
        {"7.8 to the half point", {M("7.8")}, true, M("8")},
        {"7.2 kept without the half point", {M("7.2")}, false, M("7.2")},
        {"empty marks count 0", {Vazia, M("2.5"), Vazia, M("1.04")}, false, M("3.5")},
        {"all eight evaluations, extras included",
         {M("1"), M("1"), M("1"), M("1"), M("1"), M("1"), M("1"), M("1.25")},
         false,
         M("8.3")},
        {"all marks empty: no total", {Vazia, Vazia}, false, Vazia},
        {"all marks zero: no total", {M("0"), M("0")}, true, Vazia},
        {"no evaluations", {}, false, Vazia},
    };
    // NotaTotal is called again only to print the returned value on failure.
    for (const Case& c : cases)
        EXPECT_EQ(NotaTotal(c.pontos, c.arredondar15), c.total)
            << c.name << ": " << Texto(NotaTotal(c.pontos, c.arredondar15));
}

} // namespace
} // namespace cadernal

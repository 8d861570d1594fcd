/*
 * Checks the pass-mark rules. NotaMinima takes a percentage of a maximum at four decimals, and
 * NotaVermelha flags a grade below that pass mark. MaximoDoPeriodo finds a period's maximum from
 * the four bimester maxima, and PontosDistribuidosNoAno adds the maxima that are present. The last
 * two tests chain these rules: a period's maximum feeds NotaMinima, whose result feeds
 * NotaVermelha.
 */
#include "grading/pass_mark_rules.h"

#include "money.h"

#include <gtest/gtest.h>

namespace cadernal {
namespace {

TEST(NotaMinima, PercentOfTheMaximumAtFourDecimals) {
    struct Case {
        const char* maximo;
        const char* percentual;
        const char* minima;
    };
    // 12.25 × 33.33 % = 4.082925, kept as 4.0829. Half of 0.0001 rounds away from zero, giving
    // 0.0001. A zero maximum or a zero percentage gives 0.
    const Case cases[] = {
        {"10", "60", "6"},          {"25", "60", "15"},
        {"7.5", "65", "4.875"},     {"12.25", "33.33", "4.0829"}, // 4.082925
        {"0.0001", "50", "0.0001"}, // half a ten-thousandth rounds away from zero
        {"0", "60", "0"},           {"10", "0", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotaMinima(M(c.maximo), M(c.percentual)), M(c.minima))
            << c.maximo << " at " << c.percentual;
}

TEST(NotaVermelha, BelowThePassMarkOnly) {
    struct Case {
        const char* name;
        std::optional<Currency> nota;
        const char* maximo;
        bool vermelha;
    };
    // Only a mark strictly below the pass mark is red, so 6.0 of 10 at 60 % is not red. An empty
    // cell is never red.
    const Case cases[] = {
        {"5.9 of 10 at 60 %", M("5.9"), "10", true},         {"6.0 of 10 at 60 %", M("6.0"), "10", false},
        {"14.9 of 25 at 60 %", M("14.9"), "25", true},       {"15.0 of 25 at 60 %", M("15"), "25", false},
        {"5.9999 of 10 at 60 %", M("5.9999"), "10", true},   {"a zero mark", M("0"), "10", true},
        {"an empty cell shows nothing", Vazia, "10", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotaVermelha(c.nota, NotaMinima(M(c.maximo), M("60"))), c.vermelha) << c.name;
}

TEST(MaximoDoPeriodo, BimestersThePeriodSpans) {
    const std::array<std::optional<Currency>, 4> todos = {M("25"), M("25"), M("30"), M("20.5")};
    const std::array<std::optional<Currency>, 4> semTerceiro = {M("25"), M("25"), Vazia, M("20")};
    struct Case {
        const char* codigo;
        const std::array<std::optional<Currency>, 4>& maximos;
        std::optional<Currency> maximo;
    };
    // Codes 1 to 4 are single bimesters. R adds bimesters 1 and 2 (25 + 25 = 50), F adds 3 and 4
    // (30 + 20.5 = 50.5) and O adds all four (100.5). A period is empty when any of its bimesters
    // lacks a maximum, so R survives a missing 3rd bimester but F and O do not. Any other code
    // gives empty.
    const Case cases[] = {
        {"1", todos, M("25")},     {"4", todos, M("20.5")},   {"R", todos, M("50")},
        {"F", todos, M("50.5")},   {"O", todos, M("100.5")},  {"R", semTerceiro, M("50")},
        {"3", semTerceiro, Vazia}, {"F", semTerceiro, Vazia}, {"O", semTerceiro, Vazia},
        {"5", todos, Vazia},       {"", todos, Vazia},        {"12", todos, Vazia},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaximoDoPeriodo(c.codigo, c.maximos), c.maximo) << "'" << c.codigo << "'";
}

// With bimesters 3 and 4 missing, R is still 50; 60 % of 50 is 30, so 29.9 is red and 30 is not.
TEST(NotaMinima, FirstSemesterOfTheStubFromTheDeliveredBimesters) {
    // 25 and 25 delivered at 60 %: the semester's pass mark is 30.
    const auto maximo = MaximoDoPeriodo("R", {M("25"), M("25"), Vazia, Vazia});
    ASSERT_TRUE(maximo);
    const Currency minima = NotaMinima(*maximo, M("60"));
    EXPECT_TRUE(NotaVermelha(M("29.9"), minima));
    EXPECT_FALSE(NotaVermelha(M("30"), minima));
}

// Unlike MaximoDoPeriodo, empty bimesters are skipped instead of voiding the sum: 25 + 30 = 55,
// and 60 % of that is 33.
TEST(PontosDistribuidosNoAno, MaximaOfTheDeliveredBimesters) {
    // 1st and 3rd bimesters delivered: the annual total is measured against 25 + 30 at 60 %.
    const Currency distribuidos = PontosDistribuidosNoAno({M("25"), Vazia, M("30"), Vazia});
    EXPECT_EQ(distribuidos, M("55"));
    EXPECT_TRUE(NotaVermelha(M("32.9"), NotaMinima(distribuidos, M("60"))));
    EXPECT_FALSE(NotaVermelha(M("33"), NotaMinima(distribuidos, M("60"))));
    EXPECT_EQ(PontosDistribuidosNoAno({}), M("0"));
}

} // namespace
} // namespace cadernal

/*
 * Checks the rules applied when a teacher types a value. NotaDigitada rounds a mark to the year's
 * decimal setting and refuses it when it falls below 0 or above the maximum.
 * ValorDaAvaliacaoAceito decides whether an evaluation's value fits within the points to
 * distribute.
 */
#include "grading/mark_entry_rules.h"

#include "money.h"

#include <gtest/gtest.h>

#include <vector>

namespace cadernal {
namespace {

TEST(NotaDigitada, RoundedToTheYearsDecimalsThenCheckedAgainstTheMaximum) {
    struct Case {
        const char* name;
        const char* valor;
        const char* maximo;
        int digitoAvaliacao;
        std::optional<Currency> nota;
    };
    // A digit setting of 1 rounds to one decimal and any other setting rounds to two, so 4.355
    // with setting 3 becomes 4.36. The maximum is checked after rounding: 4.25 at one decimal
    // becomes 4.3 and exceeds a 4.25 maximum, while 10.04 becomes 10 and fits.
    const Case cases[] = {
        {"4.35 at one decimal", "4.35", "10", 1, M("4.4")},
        {"4.35 at two decimals", "4.35", "10", 2, M("4.35")},
        {"0 decimals means two", "4.35", "10", 0, M("4.35")},
        {"any other setting means two", "4.355", "10", 3, M("4.36")},
        {"4.349 at two decimals", "4.349", "10", 2, M("4.35")},
        {"4.25 at one decimal is 4.3, above a 4.25 maximum", "4.25", "4.25", 1, Vazia},
        {"4.25 at two decimals fits a 4.25 maximum", "4.25", "4.25", 2, M("4.25")},
        {"10.04 at one decimal is 10.0", "10.04", "10", 1, M("10")},
        {"10.05 at one decimal is 10.1", "10.05", "10", 1, Vazia},
        {"the maximum itself", "10", "10", 1, M("10")},
        {"zero", "0", "10", 1, M("0")},
        {"negative", "-0.5", "10", 1, Vazia},
    };
    for (const Case& c : cases) {
        const auto nota = NotaDigitada(M(c.valor), M(c.maximo), c.digitoAvaliacao);
        EXPECT_EQ(nota, c.nota) << c.name << ": " << Texto(nota);
    }
}

TEST(ValorDaAvaliacaoAceito, SummedValuesWithinThePointsToDistribute) {
    using Outras = std::vector<ValorDistribuido>;
    const Outras quatroETres = {{M("4"), false}, {M("3"), false}};
    struct Case {
        const char* name;
        Outras outras;
        const char* valor;
        bool extra;
        bool aceito;
    };
    // The new summed value plus the other summed values must stay within 10, with empty values
    // counting 0, and the new value must be above 0. An extra is accepted at any value when summed
    // values exist beside it. Beside only extras the summed total is 0, so the extra is refused.
    const Case cases[] = {
        {"4 + 3 + 3 = 10 of 10", quatroETres, "3", false, true},
        {"4 + 3 + 3.5 above 10", quatroETres, "3.5", false, false},
        {"an extra of any value", quatroETres, "50", true, true},
        {"an extra beside nothing summed: total 0", {{M("4"), true}}, "2", true, false},
        {"other extras are not summed", {{M("4"), false}, {M("5"), true}}, "6", false, true},
        {"empty values count 0", {{Vazia, false}, {M("9"), false}}, "1", false, true},
        {"the first evaluation", {}, "10", false, true},
        {"a value of 0", {}, "0", false, false},
        {"a negative value", quatroETres, "-1", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValorDaAvaliacaoAceito(c.outras, M(c.valor), c.extra, M("10")), c.aceito) << c.name;
}

} // namespace
} // namespace cadernal

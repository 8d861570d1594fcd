/*
 * Checks the concept rules against a four-letter table whose ranges leave gaps between them.
 * LetraDoConceito picks the letter for an average. ConceitoDoBimestre averages the base values of
 * a student's letters and looks that average up. ConceitoVermelho compares a letter's base with
 * the base of the minimum letter, and BaseDoConceito finds a base by its letter. Tabela builds a
 * fresh table on each call, so a test that appends rows to its copy leaves the other tests
 * untouched.
 */
#include "grading/concept_rules.h"

#include "money.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace cadernal {
namespace {

// A school's table with gaps between the ranges, in its usual order (best letter first).
TabelaDeConceitos Tabela() {
    // Each row is the letter, lower bound, upper bound and base. The gaps from 8.9 to 9.5 and from
    // 4.9 to 5 are what the between-range cases probe.
    return {
        {"A", M("9.5"), M("10"), M("10")},
        {"B", M("7"), M("8.9"), M("8")},
        {"C", M("5"), M("6.9"), M("6")},
        {"D", M("0"), M("4.9"), M("3")},
    };
}

TEST(LetraDoConceito, RangeHoldingTheAverageElseTheRangeRightBelowIt) {
    struct Case {
        const char* name;
        const char* media;
        const char* letra;
    };
    // An average that falls in a gap takes the letter of the range just below it, so 9.2 gives B.
    // An average above the top range, such as 10.5, takes A.
    const Case cases[] = {
        {"average 7 on the lower bound", "7", "B"},
        {"upper bound inclusive", "8.9", "B"},
        {"inside a range", "6", "C"},
        {"between B and A", "9.2", "B"},
        {"just past B at four decimals", "8.9001", "B"},
        {"between D and C", "4.95", "D"},
        {"top of the table", "10", "A"},
        {"above every range", "10.5", "A"},
    };
    // A reversed copy with the lowest letter first, so the lookup is checked not to depend on row
    // order.
    TabelaDeConceitos ascendente = Tabela();
    std::reverse(ascendente.begin(), ascendente.end());
    for (const Case& c : cases) {
        EXPECT_EQ(LetraDoConceito(Tabela(), M(c.media)), c.letra) << c.name;
        // The letter below an average between ranges does not hang on the table's order.
        EXPECT_EQ(LetraDoConceito(ascendente, M(c.media)), c.letra) << c.name << " (ascending table)";
    }
}

// Below the lowest range there is no lower range to fall back to, so the letter is empty, as it is
// for an empty table.
TEST(LetraDoConceito, NoLetterBelowTheLowestRange) {
    const TabelaDeConceitos semZero = {{"A", M("8"), M("10"), M("9")}, {"B", M("5"), M("7.9"), M("6")}};
    EXPECT_EQ(LetraDoConceito(semZero, M("4.9")), "");
    EXPECT_EQ(LetraDoConceito(semZero, M("5")), "B");
    EXPECT_EQ(LetraDoConceito({}, M("5")), "");
}

TEST(ConceitoDoBimestre, LetterOfTheAverageOfTheBaseValues) {
    using Letras = std::vector<std::string>;
    struct Case {
        const char* name;
        Letras letras;
        const char* conceito;
    };
    // Each letter maps to its base (A 10, B 8, C 6, D 3) and the mean of those bases is looked up.
    // A, A, B gives 28 / 3 = 9.3333, which falls in the gap below A and so gives B. Unknown
    // letters and empty strings are dropped from both the sum and the count; if nothing is left,
    // there is no concept.
    const Case cases[] = {
        {"bases 8 and 6 average 7", {"B", "C"}, "B"},
        {"bases 10 and 8 average 9, between B and A", {"A", "B"}, "B"},
        {"bases 6 and 3 average 4.5", {"C", "D"}, "D"},
        {"one letter", {"A"}, "A"},
        {"letters outside the table and empty marks are left out", {"A", "X", ""}, "A"},
        {"10, 10, 8 average 9.3333: between B and A", {"A", "A", "B"}, "B"},
        {"no letters", {}, ""},
        {"only letters outside the table", {"X", ""}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConceitoDoBimestre(Tabela(), c.letras), c.conceito) << c.name;
}

TEST(ConceitoDoBimestre, LettersWorthNothingGiveNoConcept) {
    // A range starting at 0 must not hand a letter to a student whose letters add nothing.
    TabelaDeConceitos tabela = Tabela();
    // An E row whose range is 0 to 0 with base 0. Two E letters average 0, which this range holds,
    // yet the expected concept is empty.
    tabela.push_back({"E", M("0"), M("0"), M("0")});
    const std::vector<std::string> letras = {"E", "E"};
    EXPECT_EQ(ConceitoDoBimestre(tabela, letras), "");
}

TEST(ConceitoVermelho, BelowTheBaseOfTheMinimumLetter) {
    struct Case {
        const char* letra;
        const char* minima;
        bool vermelho;
    };
    // A letter is red when its base is below the minimum's base. An unknown letter counts as base
    // 0 and is red, while an empty letter is never red. A minimum that is not in the table makes
    // nothing red.
    const Case cases[] = {
        {"D", "C", true},  {"C", "C", false},
        {"B", "C", false}, {"X", "C", true}, // outside the table: base 0
        {"", "C", false},                    // nothing shown
        {"D", "Z", false},                   // a minimum outside the table paints nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConceitoVermelho(Tabela(), c.letra, c.minima), c.vermelho) << c.letra << " / " << c.minima;
}

TEST(BaseDoConceito, FoundByExactLetter) {
    // The match is exact: lower-case b and the empty string find no row.
    EXPECT_EQ(BaseDoConceito(Tabela(), "B"), M("8"));
    EXPECT_EQ(BaseDoConceito(Tabela(), "b"), std::nullopt);
    EXPECT_EQ(BaseDoConceito(Tabela(), ""), std::nullopt);
}

} // namespace
} // namespace cadernal

/*
 * Checks the sums of the year's grade sheet. MelhorNota picks the better of a period's grade and
 * its recovery. TotalDePontos adds the best value of each bimester, or lets the semester records
 * stand in for their bimesters. TotalDeFaltas adds the absences that are present.
 */
#include "grading/grade_sheet_rules.h"

#include "money.h"

#include <gtest/gtest.h>

namespace cadernal {
namespace {

TEST(MelhorNota, GradeUnlessTheRecoveryIsHigher) {
    struct Case {
        const char* name;
        NotaDoPeriodo nota;
        const char* melhor;
    };
    // The higher of the two wins and a missing side is ignored; with both sides missing the result
    // is 0, not empty.
    const Case cases[] = {
        {"recovery above the grade", {M("18"), M("22")}, "22"},
        {"grade above the recovery", {M("20"), M("12")}, "20"},
        {"a tie gives that value", {M("15"), M("15")}, "15"},
        {"no recovery", {M("7"), Vazia}, "7"},
        {"no grade", {Vazia, M("5")}, "5"},
        {"nothing", {Vazia, Vazia}, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MelhorNota(c.nota), M(c.melhor)) << c.name;
}

// A period with a grade and no recovery.
NotaDoPeriodo N(const char* pontos) {
    return {M(pontos), Vazia};
}

TEST(TotalDePontos, BestOfEachPeriodAndSemesterRecordsInPlaceOfTheirBimesters) {
    // Shared bimesters whose best values are 20, 22 (the recovery beats 18), 15 and 25, so the
    // total by bimesters is 82.
    const std::array<std::optional<NotaDoPeriodo>, 4> bimestres = {N("20"), NotaDoPeriodo{M("18"), M("22")},
                                                                   N("15"), N("25")};
    struct Case {
        const char* name;
        NotasDoAno notas;
        bool fechamentoSemestral;
        const char* total;
    };
    // With fechamentoSemestral, each semester record that exists replaces its two bimesters with
    // its own best value. The second semester's 30 with a recovery of 35 counts as 35, so 40 + 35
    // = 75. Without that setting the semester records are ignored.
    const Case cases[] = {
        {"four bimesters, a recovery of 22 over 18", {bimestres, Vazia, Vazia}, false, "82"},
        {"both semester records: 40 + 35", {bimestres, N("40"), NotaDoPeriodo{M("30"), M("35")}}, true, "75"},
        {"first semester only: 40 + 15 + 25", {bimestres, N("40"), Vazia}, true, "80"},
        // The second semester's record takes the place of bimesters 3 and 4 only.
        {"second semester only: 20 + 22 + 35", {bimestres, Vazia, N("35")}, true, "77"},
        {"semester records ignored when the year closes by bimesters",
         {bimestres, N("40"), N("35")},
         false,
         "82"},
        {"missing bimesters add nothing", {{N("20"), Vazia, Vazia, N("7.25")}, Vazia, Vazia}, false, "27.25"},
        {"no records", {}, true, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TotalDePontos(c.notas, c.fechamentoSemestral), M(c.total))
            << c.name << ": " << TotalDePontos(c.notas, c.fechamentoSemestral).text();
}

TEST(TotalDeFaltas, BimestersThatHaveAbsences) {
    // Empty entries are skipped, so algumas gives 2 + 3 = 5, and an empty list gives 0.
    const std::optional<int> todas[] = {2, 0, 3, 1};
    const std::optional<int> algumas[] = {2, std::nullopt, 3, std::nullopt};
    EXPECT_EQ(TotalDeFaltas(todas), 6);
    EXPECT_EQ(TotalDeFaltas(algumas), 5);
    EXPECT_EQ(TotalDeFaltas({}), 0);
}

} // namespace
} // namespace cadernal

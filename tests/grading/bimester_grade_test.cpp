/*
 * Checks NotaDoBimestre, which turns a bimester's marks into its grade, and FalhaDaNotaDoBimestre,
 * which says whether a factor and the bimester's points let a closing store that grade. Summed
 * marks are divided by the factor, extras are added, and the result is rounded and capped at the
 * bimester's points. Each test walks a table of cases and reports the case name on failure.
 */
#include "grading/bimester_grade.h"

#include "money.h"

#include <gtest/gtest.h>

namespace cadernal {
namespace {

// A summed mark: with a factor other than 1 it is divided together with the other summed marks.
PontosDaAvaliacao Somada(const char* pontos) {
    return {M(pontos), false};
}
// An extra mark: in the first case it is not divided by 4. Its 2.3 goes on its own to the half
// point, 2.5, and is added after the summed part.
PontosDaAvaliacao Extra(const char* pontos) {
    return {M(pontos), true};
}

TEST(NotaDoBimestre, FactorExtrasHalfPointAndCap) {
    struct Case {
        const char* name;
        EntradaNotaDoBimestre entrada;
        const char* nota;
    };
    // Each entrada holds the marks, the factor, the bimester's points (the cap) and the half-point
    // flag. With a factor other than 1 the quotient goes to the half point whatever the flag: 73 /
    // 4 = 18.25, which is 18.3 at one decimal and 18.5 at the half point. With factor 1 the flag
    // decides, so 7.3 stays 7.3 without it. 9.5 + 2 = 11.5 is capped at 10, but an empty or zero
    // points value means no cap.
    const Case cases[] = {
        {"factor 4: H(R1(73 / 4)) + H(R1(2.3)) = 18.5 + 2.5",
         {{Somada("30"), Somada("28"), Somada("15"), Extra("2.3")}, M("4"), M("25"), false},
         "21"},
        {"factor 4 goes to the half point even without ARREDONDAR15",
         {{Somada("30"), Somada("28"), Somada("15")}, M("4"), M("25"), false},
         "18.5"},
        {"factor 4, marks summing 30", {{Somada("10"), Somada("20")}, M("4"), M("25"), true}, "7.5"},
        {"factor 4, marks summing 30, no half point setting",
         {{Somada("10"), Somada("20")}, M("4"), M("25"), false},
         "7.5"},
        {"factor 1: 3.25 + 4.2 = 7.45", {{Somada("3.25"), Somada("4.2")}, M("1"), M("10"), false}, "7.5"},
        {"factor 1, half point", {{Somada("3.25"), Somada("4.2")}, M("1"), M("10"), true}, "7.5"},
        {"factor 1: 3.1 + 4.2", {{Somada("3.1"), Somada("4.2")}, M("1"), M("10"), false}, "7.3"},
        {"factor 1: 3.1 + 4.2, half point", {{Somada("3.1"), Somada("4.2")}, M("1"), M("10"), true}, "7.5"},
        {"factor 1 sums the extras with the rest",
         {{Somada("3.1"), Extra("1.04")}, M("1"), M("10"), false},
         "4.1"},
        {"empty marks count 0", {{{Vazia, false}, Somada("6"), {Vazia, true}}, M("2"), M("10"), false}, "3"},
        {"extras cannot lift the grade above the bimester's points",
         {{Somada("9.5"), Extra("2")}, M("1"), M("10"), false},
         "10"},
        {"factor 4 capped at 25", {{Somada("100"), Extra("3")}, M("4"), M("25"), false}, "25"},
        {"no lessons row: no cap", {{Somada("100"), Extra("3")}, M("4"), Vazia, false}, "28"},
        {"bimester points not set: no cap", {{Somada("12")}, M("1"), M("0"), false}, "12"},
        {"factor 0 cannot divide: counts as 1",
         {{Somada("3.1"), Somada("4.2")}, M("0"), M("10"), false},
         "7.3"},
        {"factor 0.04 is 0 at one decimal",
         {{Somada("3.1"), Somada("4.2")}, M("0.04"), M("10"), true},
         "7.5"},
        {"factor 2.5", {{Somada("13"), Somada("10")}, M("2.5"), M("10"), false}, "9"},
        {"no marks", {{}, M("4"), M("25"), false}, "0"},
    };
    // The grade is computed a second time so the failure message can show the value actually
    // returned.
    for (const Case& c : cases)
        EXPECT_EQ(NotaDoBimestre(c.entrada), M(c.nota)) << c.name << ": " << NotaDoBimestre(c.entrada).text();
}

TEST(NotaDoBimestre, FactorAndPointsAClosingCanStoreBy) {
    struct Case {
        const char* name;
        std::optional<Currency> fator;
        std::optional<Currency> pontos;
        FalhaDaNota falha;
    };
    // The factor is judged after rounding to one decimal, so 0.05 becomes 0.1 and passes while
    // 0.04 becomes 0 and fails. The points must be present and above 0.
    const Case cases[] = {
        {"factor 4, 25 points", M("4"), M("25"), FalhaDaNota::Nenhuma},
        {"factor 0.05 is 0.1 at one decimal", M("0.05"), M("10"), FalhaDaNota::Nenhuma},
        {"factor empty", Vazia, M("10"), FalhaDaNota::FatorInvalido},
        {"factor 0", M("0"), M("10"), FalhaDaNota::FatorInvalido},
        {"factor 0.04 is 0 at one decimal", M("0.04"), M("10"), FalhaDaNota::FatorInvalido},
        {"factor below 0", M("-2"), M("10"), FalhaDaNota::FatorInvalido},
        {"no lessons row", M("1"), Vazia, FalhaDaNota::SemPontosDoBimestre},
        {"points 0", M("1"), M("0"), FalhaDaNota::SemPontosDoBimestre},
        {"points below 0", M("1"), M("-1"), FalhaDaNota::SemPontosDoBimestre},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FalhaDaNotaDoBimestre(c.fator, c.pontos), c.falha) << c.name;
}

} // namespace
} // namespace cadernal

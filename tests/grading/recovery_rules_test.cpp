/*
 * Checks the recovery rules. RecuperacaoLiberada decides whether a period's first or second
 * recovery chance is open. RecuperacaoDigitada turns a typed recovery into the value to store.
 * RecuperacaoDaProva combines an exam with the period's grade to give a recovery. Most cases use a
 * maximum of 25 and a pass mark of 15, and an empty result means the value is refused.
 */
#include "grading/recovery_rules.h"

#include "money.h"

#include <gtest/gtest.h>

namespace cadernal {
namespace {

TEST(RecuperacaoLiberada, OnlyBelowThePassMark) {
    struct Case {
        const char* name;
        NotaDoPeriodo nota;
        Oportunidade oportunidade;
        bool liberada;
    };
    // The first chance opens when the grade is below 15, a missing grade counting as 0. The second
    // stays open while neither the grade nor a first recovery has reached 15: a grade of 10 with a
    // first recovery of 14 opens it, while 10 with 15 does not.
    const Case cases[] = {
        {"15.0 reaches the pass mark", {M("15"), Vazia}, Oportunidade::Primeira, false},
        {"14.9 is below it", {M("14.9"), Vazia}, Oportunidade::Primeira, true},
        {"no grade counts 0", {Vazia, Vazia}, Oportunidade::Primeira, true},
        {"second chance after a first recovery that passed",
         {M("10"), M("15")},
         Oportunidade::Segunda,
         false},
        {"second chance after a first recovery below", {M("10"), M("14")}, Oportunidade::Segunda, true},
        {"second chance without a first recovery", {M("10"), Vazia}, Oportunidade::Segunda, true},
        {"second chance for a grade that passed", {M("16"), Vazia}, Oportunidade::Segunda, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecuperacaoLiberada(c.nota, c.oportunidade, M("15")), c.liberada) << c.name;
}

TEST(RecuperacaoDigitada, RoundedClippedAtThePassMarkAndCheckedAgainstTheMaximum) {
    struct Case {
        const char* name;
        const char* valor;
        Oportunidade oportunidade;
        RegrasDeRecuperacao regras;
        std::optional<Currency> recuperacao;
    };
    const auto primeira = Oportunidade::Primeira;
    // The regras pair is the half-point flag followed by the limit at the pass mark. The limit
    // applies only to the first chance and cuts 18.3 down to 15. The value is rounded to one
    // decimal, or to the half point, before the check against 25. So 24.8 becomes 25 and fits,
    // while 25.05 becomes 25.1 and is refused, as is any negative value.
    const Case cases[] = {
        {"18.3 limited to the pass mark 15", "18.3", primeira, {false, true}, M("15")},
        {"18.3 kept without the limit", "18.3", primeira, {false, false}, M("18.3")},
        {"18.3 to the half point", "18.3", primeira, {true, false}, M("18.5")},
        {"below the pass mark the limit changes nothing", "12.04", primeira, {false, true}, M("12")},
        {"the second chance has no limit", "18.3", Oportunidade::Segunda, {false, true}, M("18.3")},
        {"25.04 is 25.0, within the maximum", "25.04", primeira, {false, false}, M("25")},
        {"25.05 is 25.1, above the maximum", "25.05", primeira, {false, false}, Vazia},
        {"24.8 to the half point is 25.0", "24.8", Oportunidade::Segunda, {true, false}, M("25")},
        {"negative", "-1", primeira, {false, false}, Vazia},
    };
    for (const Case& c : cases) {
        const auto recuperacao = RecuperacaoDigitada(M(c.valor), c.oportunidade, M("25"), M("15"), c.regras);
        EXPECT_EQ(recuperacao, c.recuperacao) << c.name << ": " << Texto(recuperacao);
    }
}

// The pass mark used as the limit is rounded to one decimal as well, so a typed 20 limited by
// 14.25 is stored as 14.3.
TEST(RecuperacaoDigitada, PassMarkLimitRoundedToOneDecimal) {
    // 60 % of 23.75 is 14.25: the limited recovery is 14.3.
    EXPECT_EQ(RecuperacaoDigitada(M("20"), Oportunidade::Primeira, M("23.75"), M("14.25"), {false, true}),
              M("14.3"));
}

TEST(RecuperacaoDaProva, TwoPartsExamOnePartGrade) {
    struct Case {
        const char* name;
        const char* prova;
        std::optional<Currency> nota;
        bool arredondar15;
        std::optional<Currency> notaRegra;
        std::optional<Currency> recuperacao;
    };
    // The exam counts twice against the grade once: (17 + 9 + 17) / 3 = 14.333, stored as 14.3, or
    // 14.5 at the half point. The exam is first kept at one decimal and returned as notaRegra:
    // 16.66 becomes 16.7, so (16.7 + 9 + 16.7) / 3 = 14.13 is stored as 14.1. An exam that rounds
    // above 25, or a negative one, gives no result.
    const Case cases[] = {
        {"(18 + 9 + 18) / 3", "18", M("9"), false, M("18"), M("15")},
        {"(17 + 9 + 17) / 3 = 14.33", "17", M("9"), false, M("17"), M("14.3")},
        {"14.33 to the half point", "17", M("9"), true, M("17"), M("14.5")},
        {"the exam is kept at one decimal", "16.66", M("9"), false, M("16.7"), M("14.1")},
        {"no grade counts 0", "15", Vazia, false, M("15"), M("10")},
        {"25.04 is 25.0, within the maximum", "25.04", M("25"), false, M("25"), M("25")},
        {"25.06 is 25.1, above the maximum", "25.06", M("25"), false, Vazia, Vazia},
        {"negative", "-2", M("9"), false, Vazia, Vazia},
    };
    for (const Case& c : cases) {
        const auto resultado = RecuperacaoDaProva(M(c.prova), c.nota, M("25"), c.arredondar15);
        // Presence is compared first, and the parts are checked only when both sides have a
        // result.
        EXPECT_EQ(resultado.has_value(), c.recuperacao.has_value()) << c.name;
        if (resultado && c.recuperacao) {
            EXPECT_EQ(resultado->notaRegra, *c.notaRegra) << c.name;
            EXPECT_EQ(resultado->recuperacao, *c.recuperacao)
                << c.name << ": " << resultado->recuperacao.text();
        }
    }
}

} // namespace
} // namespace cadernal

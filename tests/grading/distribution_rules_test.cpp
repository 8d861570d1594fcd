/*
 * Checks how a bimester's points are shared among its evaluations. ResumoDoBimestre gives TP, the
 * points to distribute, PD, the points already distributed, and PF, the points still left.
 * AlunoFechado says whether a student's summed maxima reach the points to distribute. S builds
 * summed values and X builds extras; an empty value stands for an evaluation with no maximum
 * defined.
 */
#include "grading/distribution_rules.h"

#include "money.h"

#include <gtest/gtest.h>

#include <vector>

namespace cadernal {
namespace {

TEST(ResumoDoBimestre, PointsToDistributeDistributedAndLeft) {
    using Valores = std::vector<ValorDistribuido>;
    const auto S = [](std::optional<Currency> v) { return ValorDistribuido{v, false}; }; // summed
    const auto X = [](std::optional<Currency> v) { return ValorDistribuido{v, true}; };  // extra
    struct Case {
        const char* name;
        std::optional<Currency> pontosDoBimestre;
        const char* fator;
        Valores valores;
        std::optional<Currency> tp;
        const char* pd;
        std::optional<Currency> pf;
    };
    // TP is the bimester's points times the factor: 25 × 4 = 100, or 10 × 1.5 = 15. PD adds the
    // summed values, counting empty ones as 0 and leaving out extras, so 4 + 6 with an extra of 1
    // gives 10. PF is TP − PD, for example 15 − 12.5 = 2.5. With points of 0 or no lessons row, TP
    // and PF are empty while PD is still summed.
    const Case cases[] = {
        {"10 points, 4 + 3 + 3 distributed",
         M("10"),
         "1",
         {S(M("4")), S(M("3")), S(M("3"))},
         M("10"),
         "10",
         M("0")},
        {"25 points times factor 4",
         M("25"),
         "4",
         {S(M("40")), S(M("40")), S(M("20"))},
         M("100"),
         "100",
         M("0")},
        {"nothing distributed yet", M("10"), "1", {}, M("10"), "0", M("10")},
        {"a record with no maximum defined", M("10"), "1", {S(Vazia), S(Vazia)}, M("10"), "0", M("10")},
        {"undefined evaluations count 0",
         M("10"),
         "1",
         {S(M("4")), S(Vazia), S(M("3"))},
         M("10"),
         "7",
         M("3")},
        {"an extra is given on top", M("10"), "1", {S(M("4")), S(M("6")), X(M("1"))}, M("10"), "10", M("0")},
        {"factor 1.5", M("10"), "1.5", {S(M("12.5"))}, M("15"), "12.5", M("2.5")},
        {"bimester points not set", M("0"), "1", {S(M("4"))}, Vazia, "4", Vazia},
        {"no lessons row", Vazia, "1", {S(M("4"))}, Vazia, "4", Vazia},
    };
    for (const Case& c : cases) {
        const ResumoDePontos resumo = ResumoDoBimestre(c.pontosDoBimestre, M(c.fator), c.valores);
        // Texto prints an empty TP or PF as (vazia) in the failure message.
        EXPECT_EQ(resumo.paraDistribuir, c.tp) << c.name << ": TP " << Texto(resumo.paraDistribuir);
        EXPECT_EQ(resumo.distribuidos, M(c.pd)) << c.name << ": PD " << resumo.distribuidos.text();
        EXPECT_EQ(resumo.faltaDistribuir, c.pf) << c.name << ": PF " << Texto(resumo.faltaDistribuir);
    }
}

TEST(AlunoFechado, TheSummedMaximaOfTheStudentsMarksReachThePointsToDistribute) {
    const auto S = [](std::optional<Currency> v) { return ValorDistribuido{v, false}; };
    const auto X = [](std::optional<Currency> v) { return ValorDistribuido{v, true}; };
    // Only summed maxima count towards the 20, and empty ones add 0. 10 + 5 plus an extra of 5
    // stays at 15 and is not closed, while 10 + 10 with an extra of 2 is closed. A student with no
    // marks is not closed.
    const struct {
        const char* name;
        std::vector<ValorDistribuido> maximos;
        bool fechado;
    } cases[] = {
        {"15 of 20", {S(M("10")), S(M("5"))}, false},
        {"20 of 20, an empty one between", {S(M("10")), S(Vazia), S(M("10"))}, true},
        {"no marks at all", {}, false},
        {"an extra never makes up a missing evaluation", {S(M("10")), S(M("5")), X(M("5"))}, false},
        {"an extra on top of all of them", {S(M("10")), S(M("10")), X(M("2"))}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlunoFechado(c.maximos, M("20")), c.fechado) << c.name;
}

} // namespace
} // namespace cadernal

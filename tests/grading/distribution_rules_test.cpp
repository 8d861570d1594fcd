#include "grading/distribution_rules.h"

#include "money.h"

#include <gtest/gtest.h>

#include <vector>

namespace cadernal {
namespace {

using Maximos = std::vector<std::optional<Currency>>;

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
        EXPECT_EQ(resumo.paraDistribuir, c.tp) << c.name << ": TP " << Texto(resumo.paraDistribuir);
        EXPECT_EQ(resumo.distribuidos, M(c.pd)) << c.name << ": PD " << resumo.distribuidos.text();
        EXPECT_EQ(resumo.faltaDistribuir, c.pf) << c.name << ": PF " << Texto(resumo.faltaDistribuir);
    }
}

TEST(AlunoFechado, MaximaOfTheStudentsMarksReachThePointsToDistribute) {
    const Maximos quinze = {M("10"), M("5")};
    const Maximos vinte = {M("10"), Vazia, M("10")};
    EXPECT_FALSE(AlunoFechado(quinze, M("20"))) << "a student whose maxima add to 15 of 20";
    EXPECT_TRUE(AlunoFechado(vinte, M("20")));
    EXPECT_FALSE(AlunoFechado({}, M("20"))) << "no marks at all";
}

} // namespace
} // namespace cadernal

/*
 * Works out a bimester's points to distribute, already distributed and still missing, and whether
 * a student's maxima reach the total. AlunoFechado reuses ResumoDoBimestre only for its sum of
 * summed values.
 */
#include "distribution_rules.h"

#include "mark_rounding.h"

#include <vector>

namespace cadernal {

ResumoDePontos ResumoDoBimestre(const std::optional<Currency>& pontosDoBimestre, Currency fator,
                                std::span<const ValorDistribuido> distribuidos) {
    ResumoDePontos resumo;
    std::vector<std::optional<Currency>> somados;
    for (const ValorDistribuido& d : distribuidos)
        if (!d.extra)
            somados.push_back(d.valor);
    resumo.distribuidos = SomaNotas(somados);
    // Example: points 10.0 (100000 units) times factor 1.5 (15000) is 1500000000; adding 5000 and
    // dividing by 10000 gives 150000, that is 15.0.
    if (pontosDoBimestre && *pontosDoBimestre > Currency()) {
        // Both in ten-thousandths: the product is divided by one unit, half away from zero.
        const int64_t produto = pontosDoBimestre->units() * fator.units();
        const int64_t metade = produto >= 0 ? 5000 : -5000;
        resumo.paraDistribuir = Currency::fromUnits((produto + metade) / 10000);
        resumo.faltaDistribuir =
            Currency::fromUnits(resumo.paraDistribuir->units() - resumo.distribuidos.units());
    }
    return resumo;
}

bool AlunoFechado(std::span<const ValorDistribuido> maximosDoAluno, Currency pontosParaDistribuir) {
    // No bimester points are passed, so only the summed maxima, extras left out, are compared.
    return ResumoDoBimestre(std::nullopt, Currency(), maximosDoAluno).distribuidos >= pontosParaDistribuir;
}

} // namespace cadernal

/*
 * Totals an evaluation sheet's marks, answering none when nothing above zero was earned, else the
 * rounded sum.
 */
#include "evaluation_total.h"

#include "mark_rounding.h"

namespace cadernal {

std::optional<Currency> NotaTotal(std::span<const std::optional<Currency>> pontos, bool arredondar15) {
    const Currency soma = SomaNotas(pontos);
    if (soma <= Currency())
        return std::nullopt;
    return ArredondaNota(soma, arredondar15);
}

} // namespace cadernal

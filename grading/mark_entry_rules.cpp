/*
 * Checks typed marks and evaluation values against their limits before they are stored.
 */
#include "mark_entry_rules.h"

#include "common/rounding.h"

namespace cadernal {

std::optional<Currency> NotaDigitada(Currency valor, Currency maximo, int digitoAvaliacao) {
    if (valor < Currency())
        return std::nullopt;
    // Any setting other than 1, including 0, keeps two decimals.
    const int decimais = digitoAvaliacao == 1 ? 1 : 2;
    const Currency nota = Currency::fromDouble(ArredondaValor(decimais, valor.toDouble()));
    if (nota > maximo)
        return std::nullopt;
    return nota;
}

bool ValorDaAvaliacaoAceito(std::span<const ValorDistribuido> outras, Currency valor, bool extra,
                            Currency pontosParaDistribuir) {
    // An evaluation worth nothing would not count as defined at all.
    if (valor <= Currency())
        return false;
    // An extra adds nothing, but the others still must sum above 0 within the points. Example:
    // with others 6.0 and 4.0 and points 10.0, a summed 0.5 makes 10.5 and is refused, while an
    // extra 0.5 is accepted.
    int64_t total = extra ? 0 : valor.units();
    for (const ValorDistribuido& outra : outras)
        if (!outra.extra)
            total += outra.valor.value_or(Currency()).units();
    return total > 0 && total <= pontosParaDistribuir.units();
}

} // namespace cadernal

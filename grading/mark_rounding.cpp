/*
 * Shared sum and rounding helpers for marks; ArredondaNota always rounds to one decimal first and
 * only then to the half point.
 */
#include "mark_rounding.h"

#include "common/rounding.h"

namespace cadernal {

Currency SomaNotas(std::span<const std::optional<Currency>> notas) {
    int64_t units = 0;
    for (const auto& nota : notas)
        units += nota.value_or(Currency()).units();
    return Currency::fromUnits(units);
}

Currency UmaDecimal(Currency valor) {
    return Currency::fromDouble(ArredondaValor(1, valor.toDouble()));
}

Currency ArredondaNota(Currency valor, bool arredondar15) {
    const Currency arredondado = UmaDecimal(valor);
    // With arredondar15 false this answers UmaDecimal alone.
    return arredondar15 ? Currency::fromDouble(ArredondaMeioPonto(arredondado.toDouble())) : arredondado;
}

} // namespace cadernal

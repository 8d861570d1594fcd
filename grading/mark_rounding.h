#pragma once

#include "common/currency.h"

#include <optional>
#include <span>

namespace cadernal {

// Sum of marks, an empty mark counting 0 (exact at four decimals).
Currency SomaNotas(std::span<const std::optional<Currency>> notas);

// A sum or average of marks as the school keeps it: one decimal (half away from zero),
// then the half point when the year rounds to it (ARREDONDAR15 = 1).
Currency ArredondaNota(Currency valor, bool arredondar15);

// A mark rounded to one decimal (ArredondaValor at 1).
Currency UmaDecimal(Currency valor);

} // namespace cadernal

#pragma once

#include "common/currency.h"
#include "distribution_rules.h"

#include <optional>
#include <span>

namespace cadernal {

// A typed mark as it is stored: rounded to the year's DIGITOAVALIACAO decimals (1 keeps one
// decimal, anything else two) and checked against the evaluation's value once rounded, so
// 4.25 at one decimal is 4.3 and refused under a 4.25 maximum. Refused (none) when
// negative or above the maximum.
std::optional<Currency> NotaDigitada(Currency valor, Currency maximo, int digitoAvaliacao);

// Whether an evaluation's typed value fits the bimester: the value is above zero, and the
// summed values of the other evaluations plus the typed value (not added when it is an
// extra) are above zero and not above the points to distribute (the bimester's points
// times the factor).
bool ValorDaAvaliacaoAceito(std::span<const ValorDistribuido> outras, Currency valor, bool extra,
                            Currency pontosParaDistribuir);

} // namespace cadernal

#pragma once

#include "common/currency.h"

#include <array>
#include <optional>
#include <string>

namespace cadernal {

// The pass mark of a maximum: PERCAPR percent of it, at four decimals.
Currency NotaMinima(Currency maximo, Currency percentual);

// Whether a points mark is shown red: below the pass mark (the pass mark itself is not
// red). An empty cell shows nothing, so it is never red.
bool NotaVermelha(const std::optional<Currency>& nota, Currency notaMinima);

// The maximum points of a period from the maxima of bimesters 1 to 4: one bimester for
// "1" to "4", bimesters 1 and 2 for "R", 3 and 4 for "F", all four for "O". None when a
// bimester it spans has no maximum (on the stub: a bimester not delivered) or the code is
// no period.
std::optional<Currency> MaximoDoPeriodo(const std::string& codigo,
                                        const std::array<std::optional<Currency>, 4>& maximos);

// The maximum of the stub's annual columns: the maxima of the bimesters delivered so far
// (those given), so the running total is measured against what it is made of.
Currency PontosDistribuidosNoAno(const std::array<std::optional<Currency>, 4>& maximosEntregues);

} // namespace cadernal

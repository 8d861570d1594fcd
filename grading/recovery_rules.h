#pragma once

#include "common/currency.h"
#include "grade_sheet_rules.h"

#include <optional>

namespace cadernal {

// Which recovery is typed: the first (bimester, semester or 1st final opportunity,
// PONTREC) or the 2nd final opportunity (PONTREC1).
enum class Oportunidade { Primeira, Segunda };

// Whether a points student may receive the recovery: the grade is below the pass mark
// and, for the second opportunity, the first recovery too. An empty value counts 0, so a
// student without a grade is released.
bool RecuperacaoLiberada(const NotaDoPeriodo& nota, Oportunidade oportunidade, Currency notaMinima);

// The year's recovery settings.
struct RegrasDeRecuperacao {
    bool arredondar15 = false;       // ARREDONDAR15: recoveries go to the half point
    bool limitaNaNotaMinima = false; // ARREDONDAR: a first recovery never passes the pass mark
};

// A typed recovery as it is stored: one decimal, then the half point with ARREDONDAR15;
// refused (none) when negative or, once rounded, above the maximum. A first recovery above
// the pass mark becomes the pass mark at one decimal when ARREDONDAR is 1.
std::optional<Currency> RecuperacaoDigitada(Currency valor, Oportunidade oportunidade, Currency maximo,
                                            Currency notaMinima, const RegrasDeRecuperacao& regras);

// The recovery computed from a recovery exam (REGRARECUPERACAO = 1).
struct RecuperacaoPelaProva {
    Currency notaRegra;   // NOTAREGRA: the exam at one decimal
    Currency recuperacao; // PONTREC: two parts exam, one part grade
};

// The exam is rounded to one decimal and refused (none) when negative or then above the
// maximum; the recovery is (exam + grade + exam) / 3 rounded like a typed one, with no
// pass-mark limit. An empty grade counts 0.
std::optional<RecuperacaoPelaProva> RecuperacaoDaProva(Currency prova, const std::optional<Currency>& nota,
                                                       Currency maximo, bool arredondar15);

} // namespace cadernal

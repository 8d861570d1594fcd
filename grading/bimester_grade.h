#pragma once

#include "common/currency.h"

#include <optional>
#include <vector>

namespace cadernal {

// One evaluation of a student in the bimester closing.
struct PontosDaAvaliacao {
    std::optional<Currency> pontos; // PONTOSn of the marks record; empty counts 0
    bool extra = false;             // the distributed record's SOMAn is 0 (an empty flag sums)
};

// What the bimester grade of a points subject is made of.
struct EntradaNotaDoBimestre {
    std::vector<PontosDaAvaliacao> avaliacoes;
    Currency fator = Currency::fromUnits(10000); // FATORNOTA of the subject
    // PONTOS1..PONTOS4 of the class lessons; none when the class has no lessons row.
    std::optional<Currency> pontosDoBimestre;
    bool arredondar15 = false; // ARREDONDAR15 of the year
};

// The bimester grade G the closing writes to the grade stub (PONTOS of Cds_Notas).
// With a factor other than 1 the evaluations were distributed over factor times the
// bimester's points: the summed points are divided by the factor (one decimal) and taken
// to the half point, and the extras are added undivided, also to the half point. With
// factor 1 every point sums, one decimal, half point only with ARREDONDAR15. The grade
// never passes the bimester's points; without them (no lessons row, or not set) there is
// no cap. A factor that is 0 at one decimal cannot divide: it counts as 1.
Currency NotaDoBimestre(const EntradaNotaDoBimestre& entrada);

// Why a points subject's grades cannot be computed for the grade stub; none when they can.
enum class FalhaDaNota {
    Nenhuma,
    FatorInvalido, // FATORNOTA empty or 0 at one decimal (below 0.05, or negative): nothing to divide by
    SemPontosDoBimestre, // no lessons row, or its PONTOSn empty or not above 0: every grade capped at 0
};

// What the closing checks before it stores any grade of a points subject: a grade computed
// with a factor that counts as 1, or capped by no points at all, would be stored as if right.
FalhaDaNota FalhaDaNotaDoBimestre(std::optional<Currency> fator, std::optional<Currency> pontosDoBimestre);

} // namespace cadernal

#pragma once

#include "common/currency.h"

#include <optional>
#include <span>

namespace cadernal {

// The points of a bimester of a points subject as the evaluation screens show them.
struct ResumoDePontos {
    std::optional<Currency> paraDistribuir;  // TP: the bimester's points times the factor
    Currency distribuidos;                   // PD: the maxima of the evaluations defined
    std::optional<Currency> faltaDistribuir; // PF: TP - PD
};

// TP exists when the bimester's points are set (above zero); PD is the sum of the defined
// maxima (0 while none is defined, whether or not the distributed record exists); PF
// exists with TP.
ResumoDePontos ResumoDoBimestre(const std::optional<Currency>& pontosDoBimestre, Currency fator,
                                std::span<const std::optional<Currency>> maximosDistribuidos);

// Whether a student's marks record is closed (FECHADO): the maxima recorded with the
// student's marks reach the points to distribute, so every evaluation of the bimester has
// a mark. A student missing one evaluation stays open.
bool AlunoFechado(std::span<const std::optional<Currency>> maximosDoAluno, Currency pontosParaDistribuir);

} // namespace cadernal

#pragma once

#include "common/currency.h"

#include <optional>
#include <span>

namespace cadernal {

// The value of one of the bimester's evaluations in its distributed record.
struct ValorDistribuido {
    std::optional<Currency> valor; // AVALIACAOn of the distributed record
    bool extra = false;            // SOMAn is 0: not summed
};

// The points of a bimester of a points subject as the evaluation screens show them.
struct ResumoDePontos {
    std::optional<Currency> paraDistribuir;  // TP: the bimester's points times the factor
    Currency distribuidos;                   // PD: the values of the summed evaluations defined
    std::optional<Currency> faltaDistribuir; // PF: TP - PD
};

// TP exists when the bimester's points are set (above zero); PD is the sum of the defined
// values of the evaluations summed (0 while none is defined, whether or not the distributed
// record exists): an extra is given on top of the points to distribute, so it leaves PF as it
// was; PF exists with TP.
ResumoDePontos ResumoDoBimestre(const std::optional<Currency>& pontosDoBimestre, Currency fator,
                                std::span<const ValorDistribuido> distribuidos);

// Whether a student's marks record is closed (FECHADO): the maxima recorded with the
// student's marks of the evaluations summed reach the points to distribute, so every
// evaluation of the bimester has a mark. An extra (`extra`, SOMAn 0 in the distributed
// record) is given on top and never closes a student: one missing a summed evaluation
// stays open whatever extras it has.
bool AlunoFechado(std::span<const ValorDistribuido> maximosDoAluno, Currency pontosParaDistribuir);

} // namespace cadernal

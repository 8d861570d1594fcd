#pragma once

#include "dataset/data_set.h"

#include <functional>
#include <string>
#include <vector>

namespace cadernal {

// What a walk left out of a broken enrolment list: one line per enrolment row whose
// call number the counter could never match (`Chamada "7" NOME`).
struct ChamadasIgnoradas {
    std::vector<std::string> linhas;

    // The message for the teacher; empty when nothing was left out.
    std::string aviso() const;
};

// Walks a class's enrolment list (Cds_EnturmacaoAluno, in call-number order) the way
// every class sheet is built: a counter runs "01", "02", ...; the enrolment row with
// the counter's number is a student (`aluno`), a number the list has not reached yet
// is a gap left by a student who moved out (`vaga`), and a row the counter can never
// match (blank, one or three digits, repeated, out of order) is left out and reported,
// so a broken list never stalls the walk. Both callbacks take the call number.
ChamadasIgnoradas PercorreChamada(DataSet& enturmacao, const std::function<void(const std::string&)>& aluno,
                                  const std::function<void(const std::string&)>& vaga);

// Positions the relocation records (Cds_Remanejamento) on the student who left that
// call number of the class; false when none did.
bool LocalizaRemanejamento(DataSet& remanejamento, int32_t idTurma, const std::string& chamada);

} // namespace cadernal

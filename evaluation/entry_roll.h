#pragma once

#include "classroom/roll_walker.h"
#include "common/date_time.h"
#include "dataset/data_set.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cadernal {

// One student the entry proposes, in roll-number order.
struct AlunoDaFila {
    std::string chamada; // CHAMADA
    int32_t aluno = 0;   // ID_ALUNOS
    std::string nome;    // NOMEALUNO
};

// The students of the entry: the class kit's walk over the enrolment list (gaps are nobody's),
// without the students in adaptation or dependency who do not take the subject; the rows a
// broken list cannot place are left out and told, never walked forever.
struct FilaDaDigitacao {
    std::vector<AlunoDaFila> alunos;
    ChamadasIgnoradas ignoradas;

    // The position of a typed roll number ("7" is "07"); none when nobody in the list has it.
    std::optional<size_t> posicao(const std::string& chamada) const;
};

// `semMateria`: the students in adaptation or dependency registered without the subject.
FilaDaDigitacao MontaFila(DataSet& enturmacao, const std::set<int32_t>& semMateria);

// Positions the enrolment list on a student of the list.
bool PosicionaAluno(DataSet& enturmacao, const AlunoDaFila& aluno);

// The all-closed check of a pass (TodosFechado) over what the screen holds: every student still in
// the class (no movement, enrolled by the diary date, not reclassified) has a marks record of the
// bimester (Cds_NotasAvaliacao) and it is closed. A student without a record keeps it open.
bool TodosFechados(DataSet& enturmacao, DataSet& notas, const FilaDaDigitacao& fila,
                   const std::string& bimestre, const std::optional<DateTime>& dataCalendario);

} // namespace cadernal

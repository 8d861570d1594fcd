#pragma once

#include "evaluation/closing_reads.h"

#include <vector>

namespace cadernal {

class DataSet;

// The closing list Cds_DadosTemp (a local dataset of the closing screen): one row per subject of
// the teacher, fields declared on its first opening, index "Idx1" on BIMESTRE, ID_TURMA and
// ID_MATERIA. Opens it empty.
void AbreDadosTemp(DataSet& lista);

// Fills the list for the bimester of `leituras` (ClosingReads::leLista, two round trips): room,
// series, subject, the distributed record's FECHADO and LANCADO, and the lessons pending.
void Monta_DadosTemp(ClosingReads& leituras, DataSet& lista);

// The list's rows the closing takes, in the list's order.
std::vector<MateriaDaTurma> MateriasElegiveis(DataSet& lista, bool fechamentoCompleto);

// The flags of the rows whose class the closing read, as its actions left them (no read).
void AtualizaDadosTemp(ClosingReads& leituras, DataSet& lista);

} // namespace cadernal

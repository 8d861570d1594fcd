#pragma once

#include "server/tdm.h"

namespace cadernal {

// Empties the grade sheet Cds_DigitacaoNota: declares its fields the first time, defines the
// index "Idx1" (CHAMADA, case-insensitive) and closes it, which drops every row.
void Limpa_NotasdaTurma(TDM& dm);

// The sheet open and ordered by "Idx1", its rows kept.
void AbreNotasdaTurma(DataSet& folha);

} // namespace cadernal

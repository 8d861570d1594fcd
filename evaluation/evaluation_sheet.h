#pragma once

#include "server/tdm.h"

namespace cadernal {

// The evaluations a bimester holds at most (AVALIACAO1..8, PONTOS1..8, ...).
inline constexpr int kAvaliacoes = 8;

// Empties the evaluation sheet Cds_DigitacaoNotaAvaliacao: declares its fields the first
// time, defines the index "Idx1" (CHAMADA, case-insensitive) and closes it, which drops
// every row.
void Limpa_NotasAvaliacaodaTurma(TDM& dm);

// The sheet open and ordered by "Idx1", its rows kept; its total computed with the year's
// half-point rounding (ARREDONDAR15).
void AbreNotasAvaliacaodaTurma(DataSet& folha, bool arredondar15);

// NOTATOTAL of the sheet's row being read: the points earned in every evaluation (extras too),
// one decimal, the half point with ARREDONDAR15; empty while the points add up to nothing.
void Cds_DigitacaoNotaAvaliacaoCalcFields(DataSet& folha, bool arredondar15);

} // namespace cadernal

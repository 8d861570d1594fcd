#pragma once

#include "classroom/class_context.h"
#include "reports/diario_avaliacao.h"
#include "reports/emissao_diario.h"
#include "server/tdm.h"

#include <string>

namespace cadernal {

// What the evaluation diary of bimester `bimestre` prints, over the evaluation sheet built for the
// context's class and subject and the lists read with it: the distributed evaluations as columns;
// per call number the membership of the printed diaries (SituacaoNoDiario), the marks (two
// decimals with DIGITOAVALIACAO 2; a concept below the year's PONTOR_C in red), the total and
// the absences the sheet counted. The total is the grade the closing stores: the bimester grade
// G for points (NotaDoBimestre: factor, extras, half point, cap), the sheet's concept of the
// bimester for concepts; empty while the student's marks add nothing. Moves the sheet's and the
// lists' cursors; the sheet ends on its first row.
DiarioAvaliacao MontaDiarioAvaliacao(TDM& dm, const ClassContext& ctx, const std::string& bimestre);

// The evaluation diary of the sheet as built, with the header of the teacher's subject row
// (Cds_MateriaProfessorA positioned on the class and subject), handed to `saida`; nothing is read.
void ImprimeDiarioAvaliacao(TDM& dm, const ClassContext& ctx, const EmissaoDoDiario& e,
                            const SaidaDoRelatorio& saida);

} // namespace cadernal

#pragma once

#include "classroom/class_context.h"
#include "classroom/roll_walker.h"
#include "server/tdm.h"

namespace cadernal {

// The reads the grade sheet of the context's class and subject and the stub's boxes are built
// from: the year's relocations, the teacher's subjects (with the delivered and lock flags), the
// class's lessons, enrolment and subject registrations, the grade and absence records and the
// stub entries (which hold the records of the students who moved out, in their new classes). To
// run alone, together with the caller's (TDM::fetchTogether) or after an action's writes
// (TDM::fetchWith).
void Leituras_NotasdaTurma(TDM& dm, const ClassContext& ctx);

// The grade sheet Cds_DigitacaoNota over those reads, already made: one row per call number in
// call-number order, a gap left by a student who moved out filled from the relocation records
// (the grades read in the class and under the call number the student went to; a student who
// left the school keeps those of this class), a student in adaptation or dependency only with
// the subject. Every period of a student from the records read once; the running totals where
// no annual record exists. The sheet is emptied first and left open on its first row; the
// subject list and the lessons stand on the subject. The answer names the enrolment rows a
// broken list left out.
ChamadasIgnoradas Monta_NotasdaTurmaLida(TDM& dm, const ClassContext& ctx);

// Both: every list in one round trip, then the sheet.
ChamadasIgnoradas Monta_NotasdaTurma(TDM& dm, const ClassContext& ctx);

// Positions the teacher's subject list (Cds_MateriaProfessor) on the context's class and
// subject; false when the list does not hold them.
bool LocalizaMateriaDoCanhoto(TDM& dm, const ClassContext& ctx);

} // namespace cadernal

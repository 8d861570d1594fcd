#pragma once

#include "classroom/class_context.h"
#include "classroom/roll_walker.h"
#include "server/tdm.h"

#include <string>

namespace cadernal {

// The reads the evaluation sheet of the context's class, subject and bimester is built from:
// the year's relocations, configuration and concepts, the teacher's subjects, the class's
// lessons, distributed evaluations of the bimester and enrolment, the marks records and the
// bimester's absences. To run alone or together with the caller's (TDM::fetchTogether); the
// points summary and the extras read the same.
void Leituras_NotasAvaliacaodaTurma(TDM& dm, const ClassContext& ctx, const std::string& fBIMESTRE);

// The sheet over those reads, already made: one row per call number in call-number order, a gap
// left by a student who moved out filled from the relocation records, only the students the
// bimester includes, each with the marks of the record and the bimester's absences. Never writes
// to the server. The sheet is emptied first and left open on its first row, ordered by "Idx1";
// the teacher's subject list and the class's lessons stand on the subject. The answer names the
// enrolment rows a broken list left out. A student in adaptation or dependency is listed when the
// class's subject registrations (read with the rest) hold the subject for them.
ChamadasIgnoradas Monta_NotasAvaliacaoLida(TDM& dm, const ClassContext& ctx, const std::string& fBIMESTRE);

// Both: every list in one round trip, then the sheet.
ChamadasIgnoradas Monta_NotasAvaliacaodaTurma(TDM& dm, const ClassContext& ctx, const std::string& fBIMESTRE);

} // namespace cadernal

#pragma once

#include "classroom/class_context.h"
#include "server/tdm.h"

#include <string>

namespace cadernal {

// What the overview's writes read first, beside the release check's lists (the teacher's
// subjects, the bimester's marks records and distributed evaluations).
enum class LeituraLiberacao {
    Fechamento, // F7: nothing more
    Bimestre,   // F6: the delivery record, grade records and absence records
    Aluno,      // a student's release: those and the bimester's attendance
};

// The fresh reads of a closing or a release, in one round trip; answers the release check
// (LiberadoL).
bool LeParaLiberacao(TDM& dm, const ClassContext& ctx, const std::string& bimestre, LeituraLiberacao leitura);

// Why F7 cannot close the entry of a points subject over those reads (points left to
// distribute, or none defined); empty when it can.
std::string RecusaDoFechamento(TDM& dm, const ClassContext& ctx, const std::string& bimestre);

// The writes of the overview and the deletion screen. Each is one action, stored all or
// nothing, over the lists as read (the sheet is rebuilt from them afterwards without a read).
// A failed action leaves nothing written on either side: the lists it touched are closed and
// a message for the teacher is raised as std::runtime_error.

// F7: the distributed record closed; each marks record closed when its maxima reach the
// points distributed (concepts: every one), not launched.
void FechaDigitacao(TDM& dm, const ClassContext& ctx, const std::string& bimestre);

// F6: the grade and absence records of the bimester of the students with marks deleted, the
// marks and attendance stamped not launched, the delivered flag cleared.
void LiberaBimestre(TDM& dm, const ClassContext& ctx, const std::string& bimestre);

// The release of one student (the sheet's current row): only that student's grade and absence
// records of the bimester and the final result, attendance rows and marks record; the
// distributed record and the delivered flag as in the bimester's release.
void LiberaAluno(TDM& dm, const ClassContext& ctx, const std::string& bimestre);

// F5: every marks record of the bimester deleted, and the distributed record with them when
// there was any. Answers whether anything was deleted.
bool ExcluiAvaliacoesdaMateria(TDM& dm, const ClassContext& ctx, const std::string& bimestre);

// The deletion screen: evaluation n cleared from every marks record of the sheet's students
// and from the distributed record, all of them reopened (FECHADO 0); the name and sum flag stay.
// A subject without a distributed record in the bimester is left untouched (false).
bool ExcluiAvaliacao(TDM& dm, const ClassContext& ctx, const std::string& bimestre, int n);

} // namespace cadernal

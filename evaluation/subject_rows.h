#pragma once

#include "classroom/class_context.h"
#include "server/tdm.h"

#include <string>

namespace cadernal {

// Positions the teacher's subject list (Cds_MateriaProfessorA) on the context's class and
// subject; false when the list does not hold them.
bool LocalizaMateria(TDM& dm, const ClassContext& ctx);

// Positions the class's lessons and points (Cds_Aulas, fetched for the class) on the context's
// subject; false when the subject has no row.
bool LocalizaAulas(TDM& dm, const ClassContext& ctx);

// Positions the distributed evaluations (Cds_AvaliacaoDistribuidaTurma) on the record of the
// context's class and subject in bimester `bimestre`; false when there is none. Never the list's
// current row: the list holds the class's other subjects too.
bool LocalizaDistribuicao(TDM& dm, const ClassContext& ctx, const std::string& bimestre);

} // namespace cadernal

#pragma once

#include "classroom/class_context.h"
#include "server/tdm.h"

namespace cadernal {

// Positions the teacher's subject list (Cds_MateriaProfessorA) on the context's class and
// subject; false when the list does not hold them.
bool LocalizaMateria(TDM& dm, const ClassContext& ctx);

// Positions the class's lessons and points (Cds_Aulas, fetched for the class) on the context's
// subject; false when the subject has no row.
bool LocalizaAulas(TDM& dm, const ClassContext& ctx);

} // namespace cadernal

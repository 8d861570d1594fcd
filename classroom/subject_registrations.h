#pragma once

#include "server/tdm.h"

#include <cstdint>
#include <set>

namespace cadernal {

// The class's students in adaptation or dependency who are not registered in the subject, from
// the enrolment and the class's subject registrations read (Cds_AlunoMateriaTurma); the
// enrolment keeps its place. Every class sheet leaves them out.
std::set<int32_t> SemAMateria(TDM& dm);

} // namespace cadernal

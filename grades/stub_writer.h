#pragma once

#include "classroom/class_context.h"
#include "server/tdm.h"

#include <array>
#include <string>

namespace cadernal {

// What the stub's deletions check of a bimester before writing, read fresh.
struct EstadoDoBimestre {
    bool comAvaliacao = false; // the subject has evaluations distributed in it
    bool travado = false;      // the school has locked it (TRAVADOn of the delivery record)
};

// One read: the class and subject's delivery record and the evaluations distributed to the
// class in each of the bimesters "1".."4" asked for (`quais`, by code); the others answer false.
std::array<EstadoDoBimestre, 4> LeEstadoDosBimestres(TDM& dm, const ClassContext& ctx,
                                                     const std::array<bool, 4>& quais);

// F5: the grade records of bimester `codigo`, of its semester and the annual ones deleted and the
// bimester no longer delivered, as one action, which brings back the stub's reads
// (Leituras_NotasdaTurma) as they stand after it. The delivery record read by
// LeEstadoDosBimestres is the one changed.
void ExcluiNotasDoBimestre(TDM& dm, const ClassContext& ctx, const std::string& codigo);

// F6: the grade records of each bimester allowed ("1".."4" by `quais`) deleted, nothing else, as
// one action with the stub's reads; only the reads when none is allowed.
void ExcluiNotasDaMateria(TDM& dm, const ClassContext& ctx, const std::array<bool, 4>& quais);

} // namespace cadernal

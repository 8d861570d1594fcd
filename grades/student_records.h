#pragma once

#include "classroom/class_context.h"
#include "server/tdm.h"

#include <string>

namespace cadernal {

// The grade entry's student opened on the records the stub read (Mostra_DigitacaodaNota): the
// grade record of period `codigo` put into edit, or a new one appended with its keys, series,
// course and grade type; when absences come from attendance (not `digitaFalta`) the absence
// record likewise. A pending edit of another student is dropped first. Answers the absences
// counted from attendance for the student (Cds_FaltasBimestre; 0 when it has none).
int AbreRegistrosDoAluno(TDM& dm, const ClassContext& ctx, const std::string& codigo, int32_t aluno,
                         const std::string& chamada, const std::string& poncon, bool digitaFalta);

} // namespace cadernal

#pragma once

#include "classroom/class_context.h"
#include "common/currency.h"
#include "server/tdm.h"

#include <optional>
#include <string>

namespace cadernal {

// The steps of the grade entry that the entry screen and the import of a stub file share.

// What the grade entry takes of bimester `codigo` of the stub's subject before a grade is typed.
struct BimestreDaDigitacao {
    bool travado = false;           // TRAVADOn of the subject list: the school holds the bimester
    std::optional<Currency> maximo; // points subjects: PONTOSn of the subject's lessons row
    std::string conceito;           // concept subjects: PONTOCn of that row
    int aulasDadas = 0;             // AULASDADASn of the row that holds the subject's lessons
};
BimestreDaDigitacao LeBimestreDaDigitacao(TDM& dm, const ClassContext& ctx, const std::string& codigo,
                                          bool digitaFalta);

// The grade entry's student opened on the records the stub read (Mostra_DigitacaodaNota): the
// grade record of period `codigo` put into edit, or a new one appended with its keys, series,
// course and grade type; when absences come from attendance (not `digitaFalta`) the absence
// record likewise. A pending edit of another student is dropped first. Answers the absences
// counted from attendance for the student (Cds_FaltasBimestre; 0 when it has none).
int AbreRegistrosDoAluno(TDM& dm, const ClassContext& ctx, const std::string& codigo, int32_t aluno,
                         const std::string& chamada, const std::string& poncon, bool digitaFalta);

} // namespace cadernal

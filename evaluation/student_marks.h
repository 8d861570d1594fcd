#pragma once

#include "grading/concept_rules.h"
#include "server/tdm.h"

#include <string>

namespace cadernal {

// Fills the marks of the sheet row being appended from the student's marks record of the
// bimester (Cds_NotasAvaliacao, located by student, call number and bimester): for note type
// "P" the maximum and points of every evaluation recorded, for "C" its concept and the letter
// earned with the bimester's concept (NOTATOTALC) over `conceitos`; for either and any other
// type the record's FECHADO, LANCADO and STATUS. A student without a record keeps the row empty.
void Adiciona_NotaAvaliacao(TDM& dm, int32_t fIDALUNO, const std::string& fCHAMADA,
                            const std::string& fBIMESTRE, const std::string& fPONCON,
                            const TabelaDeConceitos& conceitos);

} // namespace cadernal

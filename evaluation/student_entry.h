#pragma once

#include "classroom/class_context.h"
#include "server/tdm.h"

#include <string>

namespace cadernal {

// What the entry screen shows for a typed roll number.
struct DigitacaodoAluno {
    bool encontrado = false;   // the roll number is on the enrolment list; else only the remark clears
    std::string nomeAluno;     // EditNOMEALUNO: the student's name
    std::string observacao;    // LabelObs: the enrolment's movement, " - " and its date when it has one
    bool liberaPontos = false; // EditPONTOS enabled and focused: a mark may be typed
};

// Prepares the student of roll number `chamada` of the context's class for entry in bimester
// `fBIMESTRE`: the student's marks record (Cds_NotasAvaliacao as the sheet read it) is put into
// edit, or a new one inserted, with its keys and TIPONOTA = `fPONCON`; nothing for a record
// already carried to the grade stub or a reclassified student. A student who left (transferred,
// dropped out) keeps a record in edit marked closed. Never writes to the server: the entry's
// confirmation posts and sends the record. An entry left unconfirmed by the student before is
// dropped, never carried into this student's save. The enrolment list stands on the student.
DigitacaodoAluno Mostra_DigitacaodaNotaAvaliacao(TDM& dm, const ClassContext& ctx, const std::string& chamada,
                                                 const std::string& fBIMESTRE, const std::string& fPONCON);

} // namespace cadernal

#pragma once

#include "classroom/class_context.h"
#include "server/tdm.h"

#include <optional>
#include <string>

namespace cadernal {

// The grade entry's writes and reads, each one round trip. A failed write stores nothing (one
// action, one transaction) and keeps what the teacher typed in the change logs, so sending again
// stores it once (a resent action carries its id); the failure is raised as std::runtime_error
// with the teacher's message.

// F2 (Grava_AulasnaDigitacaoNotas): the bimester's lessons given written on the lessons row that
// holds the subject's lessons when they differ (the maximum is never written back: the box only
// shows it), with the reads the entry needs: the bimester's absences counted from attendance,
// the delivery record and the class's grade and absence records as they stand.
void GravaAulasnaDigitacaoNotas(TDM& dm, const ClassContext& ctx, const std::string& codigo,
                                std::optional<int> aulasDadas);

// What the entry screens tell the teacher to do after a failed write.
inline constexpr const char* kDepoisDaFalhaNaDigitacao =
    "O que foi digitado continua na tela: tecle F3 para enviar de novo ou F4 para cancelar !!!...";

// F3 or Enter: the student's grade record and absence record (posted by the caller) in one
// action, with the bimester stamped delivered (Grava_EntregueCanhoto, the delivery record inserted
// when missing) when `entrega`. A failure's message ends with `depoisDaFalha`.
void GravaNotaDoAluno(TDM& dm, const ClassContext& ctx, const std::string& codigo, bool entrega,
                      const char* depoisDaFalha = kDepoisDaFalhaNaDigitacao);

// F5: the opened student's grade record, and the absence record when the subject counts absences
// from attendance, deleted in one action; records never stored are only dropped.
void ExcluiNotaDoAluno(TDM& dm, bool comFaltas);

} // namespace cadernal

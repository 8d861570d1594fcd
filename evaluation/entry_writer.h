#pragma once

#include "classroom/class_context.h"
#include "server/tdm.h"

#include <string>

namespace cadernal {

// The entry screen's writes, each one action stored all or nothing. A failed action keeps
// what the teacher typed in the change logs, so sending again stores it (once: a resent action
// carries its id); the failure is raised as std::runtime_error with the teacher's message.

// What F2 defines of evaluation n: its value (money text) or concept, its name, and whether it
// is an extra (only when the school enters extras).
struct DefinicaoDigitada {
    int n = 0;
    std::string valor;
    std::string nome;
    bool extra = false;
};

// F2: evaluation n written in the distributed record of the class, subject and bimester, the
// record inserted when missing. Nothing is sent when the record already holds it.
void DefineAvaliacao(TDM& dm, const ClassContext& ctx, const std::string& bimestre, const std::string& poncon,
                     const DefinicaoDigitada& definicao);

// What the entry screen tells the teacher to do after a failed write.
inline constexpr const char* kDepoisDaFalhaNaAvaliacao =
    "O que foi digitado continua na tela: tecle F3 para enviar de novo ou F6 para cancelar !!!...";

// F3 and F5: the student's marks record (posted by the caller) in one action, with the
// distributed record of the bimester closed (FECHADO 1, STATUS 0) in the same action when
// `fechaDistribuicao`; nothing is sent when neither has anything to store (Stored is answered).
// Marks alone, the closing aside, may wait in the journal (the server unreachable, or earlier
// saves not sent yet): answers how it ended. A failure's message ends with `depoisDaFalha`.
ServerAction::Delivery GravaNotas(TDM& dm, const ClassContext& ctx, const std::string& bimestre,
                                  bool fechaDistribuicao,
                                  const char* depoisDaFalha = kDepoisDaFalhaNaAvaliacao);

} // namespace cadernal

#pragma once

#include "server/action_journal.h"
#include "wire/message_codec.h"

#include <string>

namespace cadernal::testing {

// A save as the journal keeps it, that the server stores without changing anything: an action
// applying an empty change log to the presences.
inline PendingAction EmptySave(const std::string& id, const std::string& descricao) {
    Request passo;
    passo.kind = RequestKind::ApplyDelta;
    passo.name = "TSM.Dsp_Presenca";
    Request acao;
    acao.kind = RequestKind::Action;
    acao.steps = {passo};
    return {id, message_codec::encode(acao), descricao, "turma 1, matéria 1"};
}

} // namespace cadernal::testing

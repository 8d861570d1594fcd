#pragma once

#include "server/server_action.h"

#include <functional>
#include <string>

namespace cadernal {

// Runs `send` (an entry screen's action made and sent) and answers how it ended; a lost link or
// any other failure is raised again as std::runtime_error with the teacher's message ("a conexão
// com o servidor caiu..." / "o servidor não gravou..."), which ends with `afterFailure`.
ServerAction::Delivery SendExplained(const std::function<ServerAction::Delivery()>& send,
                                     const char* afterFailure);

// Why a save that ended `entrega` (Pending or Queued) waits in the journal of pending saves, as
// the screens tell it: earlier saves that have not reached the server yet, or no link, worded as
// `semConexao` (a screen may say what then happens to the save).
std::string MotivoDaEspera(ServerAction::Delivery entrega, const std::string& semConexao = "sem conexão");

} // namespace cadernal

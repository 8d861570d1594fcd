#pragma once

#include "server/server_action.h"

#include <functional>

namespace cadernal {

// Runs `send` (an entry screen's action made and sent) and answers how it ended; a lost link or
// any other failure is raised again as std::runtime_error with the teacher's message ("a conexão
// com o servidor caiu..." / "o servidor não gravou..."), which ends with `afterFailure`.
ServerAction::Delivery SendExplained(const std::function<ServerAction::Delivery()>& send,
                                     const char* afterFailure);

} // namespace cadernal

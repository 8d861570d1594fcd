#pragma once

#include "server/login_context.h"

#include <string>

namespace cadernal {

// Who works on which class: the login and the chosen class and subject that the class
// rules and writers take as an argument. A screen reads the program's current ones once
// (`ClassContext{Login(), Selecao()}`) and hands them down, so the rules run in a test
// without any global set-up.
struct ClassContext {
    LoginContext login;
    ClassSelection selection;
};

// The records of one class and subject, as the journal of pending saves groups them (and as the
// teacher reads them there): saves of one group are sent in the order they were made.
inline std::string EscopoTurma(int32_t idTurma, int32_t idMateria) {
    return "turma " + std::to_string(idTurma) + ", matéria " + std::to_string(idMateria);
}

} // namespace cadernal

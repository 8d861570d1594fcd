#pragma once

#include "server/login_context.h"

namespace cadernal {

// Who works on which class: the login and the chosen class and subject that the class
// rules and writers take as an argument. A screen reads the program's current ones once
// (`ClassContext{Login(), Selecao()}`) and hands them down, so the rules run in a test
// without any global set-up.
struct ClassContext {
    LoginContext login;
    ClassSelection selection;
};

} // namespace cadernal

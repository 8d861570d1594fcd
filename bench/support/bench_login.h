#pragma once

#include "server/login_context.h"
#include "server/tdm.h"

#include <string>

namespace cadernal::bench {

// A teacher of the demo school (school 1) logs in as the login screen does: the password check
// and this year's school year; sets the program's login context and answers it.
const LoginContext& EntraNaEscola(TDM& dm, int32_t teacher, const std::string& password,
                                  const std::string& name);

} // namespace cadernal::bench

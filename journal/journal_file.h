#pragma once

#include "server/login_context.h"

#include <string>

namespace cadernal {

// The journal file of the logged teacher's school year on a server ("HostName" and "Port" of the
// connection), in the folder "Pendentes" of `settingsFolder`, which is made for its user alone
// (0700) when missing. Raises std::runtime_error when the folder cannot be made.
std::string JournalFile(const std::string& settingsFolder, const std::string& host, const std::string& port,
                        const LoginContext& login);

} // namespace cadernal

#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace cadernal {

// Runs one tsmcli command line (without the program name) against the server it
// names, printing results to `out` and failures to `err`. Answers the exit status:
// 0 done, 1 the server or the connection failed, 2 the command line is wrong.
int runTsmcli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err);

} // namespace cadernal

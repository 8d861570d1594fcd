#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace cadernal {

// Runs one tsmcli command line (without the program name) against the server it
// names, printing results to `out` and failures to `err`. With --login, the teacher's
// password comes from TSMCLI_PASSWORD, else from the first line of `in`. Answers the exit
// status: 0 done (also --help, which prints the usage), 1 the server, the login or the connection failed, 2
// the command line is wrong.
int runTsmcli(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err, std::istream& in);

} // namespace cadernal

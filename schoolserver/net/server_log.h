#pragma once

#include <string_view>

namespace cadernal {

// Writes one timestamped line to the server's log (standard error); safe from any thread.
void logLine(std::string_view text);

} // namespace cadernal

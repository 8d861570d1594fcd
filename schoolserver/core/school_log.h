#pragma once

#include <functional>
#include <string>

namespace cadernal {

// Where the school writes what its administrator must be able to read later: failed logins,
// locks, database failures in detail. Empty: nothing is written.
using SchoolLog = std::function<void(const std::string& line)>;

} // namespace cadernal

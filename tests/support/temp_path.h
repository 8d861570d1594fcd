#pragma once

#include <filesystem>
#include <string>

namespace cadernal::testing {

// A new empty file in the temporary folder, created exclusively: a name left behind by an
// earlier process (one killed before its clean-up, whose process id came round again) is
// never handed out twice.
std::string NewTempFile(const std::string& prefix, const std::string& suffix);
// A new empty folder in the temporary folder, created exclusively.
std::filesystem::path NewTempDir(const std::string& prefix);

} // namespace cadernal::testing

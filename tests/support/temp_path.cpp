/*
 * Fills a template in the system temporary folder with six X's, which mkstemps or mkdtemp replace
 * with unique characters while creating the entry, so no other caller receives the same name.
 */
#include "temp_path.h"

#include <stdexcept>
#include <unistd.h>

namespace cadernal::testing {

namespace {

std::string Template(const std::string& prefix, const std::string& suffix) {
    return (std::filesystem::temp_directory_path() / (prefix + "XXXXXX" + suffix)).string();
}

} // namespace

std::string NewTempFile(const std::string& prefix, const std::string& suffix) {
    std::string path = Template(prefix, suffix);
    // The suffix length tells mkstemps where the X's end, e.g. 3 for ".db".
    const int fd = mkstemps(path.data(), static_cast<int>(suffix.size()));
    if (fd < 0)
        throw std::runtime_error("cannot create a temporary file like " + path);
    // Only the name is kept; the file is left empty.
    close(fd);
    return path;
}

std::filesystem::path NewTempDir(const std::string& prefix) {
    std::string path = Template(prefix, "");
    if (!mkdtemp(path.data()))
        throw std::runtime_error("cannot create a temporary folder like " + path);
    return path;
}

} // namespace cadernal::testing

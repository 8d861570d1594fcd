/*
 * Compares and upper-cases names ignoring the case of ASCII letters only.
 */
#include "names.h"

#include <algorithm>

namespace cadernal {

namespace {
char upper(char c) {
    // Bytes outside a to z, accented letters included, are left unchanged.
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}
} // namespace

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

std::string UpperName(std::string_view name) {
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(), upper);
    return out;
}

} // namespace cadernal

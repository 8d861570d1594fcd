/*
 * Describes TSM::Methods as values once, on first use, and finds a declaration by exact name with
 * a linear scan, returning null when none matches.
 */
#include "tsm_methods.h"

namespace cadernal::TSM {

const std::vector<MethodInfo>& DeclaredMethods() {
    static const std::vector<MethodInfo> all = DescribeAll(Methods{});
    return all;
}

const MethodInfo* FindDeclaredMethod(std::string_view name) {
    const auto& all = DeclaredMethods();
    auto it = std::find_if(all.begin(), all.end(), [&](const MethodInfo& m) { return m.name == name; });
    return it == all.end() ? nullptr : &*it;
}

} // namespace cadernal::TSM

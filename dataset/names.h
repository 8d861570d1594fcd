#pragma once

#include <string>
#include <string_view>

namespace cadernal {

// Field, parameter and index names match whatever their case, as the screens write them.
bool SameName(std::string_view a, std::string_view b);
std::string UpperName(std::string_view name);

} // namespace cadernal

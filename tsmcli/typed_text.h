#pragma once

#include "dataset/field_def.h"

#include <string_view>

namespace cadernal {

// The typed values of tsmcli's command line: "TYPE:VALUE", where TYPE is a value type
// name (integer, text, date, ...) and VALUE is in the program's formats ("dd/mm/yyyy",
// "." decimals); "NAME=TYPE:VALUE" for a named parameter. Raise ConvertError.
Value parseTypedValue(std::string_view text);
Param parseNamedParam(std::string_view text);

} // namespace cadernal

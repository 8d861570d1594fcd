#pragma once

#include "dataset/field_def.h"

#include <ostream>

namespace cadernal {

// How tsmcli shows what the server answered.
namespace result_printer {

// One value a line, in the program's text formats.
void values(std::ostream& out, const std::vector<Value>& values);
// "NAME<tab>type", one parameter a line.
void params(std::ostream& out, const ParamList& params);
// The field names, then one row a line, tab-separated; tabs and line breaks inside
// values are written as \t and \n so that each row stays one line.
void table(std::ostream& out, const ResultSet& result);
// {"fields":[{"name":..,"type":..,"size":..}],"rows":[[..]]}; dates in ISO form.
void json(std::ostream& out, const ResultSet& result);

} // namespace result_printer
} // namespace cadernal

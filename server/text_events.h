#pragma once

#include "dataset/field.h"

#include <string>

namespace cadernal {

// Binds the data module's named text events (for example
// "Cds_MateriaProfessorTRAVADO1GetText") to a field; an unknown name raises
// std::invalid_argument, so a misspelt catalogue entry fails at start, not on screen.
void BindGetText(Field& field, const std::string& event);
void BindSetText(Field& field, const std::string& event);

// The shared 0/1 word rules the events are made of.
std::string FlagText(const Value& value, const char* nullText); // 0 "NÃO", 1 "SIM", others ""
Value FlagFromText(const std::string& text);                    // "NÃO" 0, "SIM" 1, others null

} // namespace cadernal

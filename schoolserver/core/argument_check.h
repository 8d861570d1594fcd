#pragma once

#include "dataset/value.h"

#include <string>

namespace cadernal {

// The Portuguese name of a value type, for the messages a teacher may read.
const char* TypeNamePt(ValueType type);

// Whether a value sent for something declared of type `declared` can be taken as it is:
// the same type, a memo for a text, any date kind for a date kind; null always passes.
bool Accepts(ValueType declared, const Value& given);

// Raises ServerError ("EParamError") naming what was sent and what was expected.
[[noreturn]] void RefuseType(const std::string& what, ValueType declared, const Value& given);

// The stored value as the field's declared type (dates arrive as ISO texts); raises
// StorageError when the stored value cannot be read as that type.
Value AsFieldType(const Value& stored, ValueType type, const std::string& fieldName);

} // namespace cadernal

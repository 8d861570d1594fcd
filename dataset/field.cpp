/*
 * Field reads and writes go through its dataset, which resolves the cell of the row being read or
 * edited. The texts come from a handler when one is set, else from formatting the value.
 */
#include "field.h"

#include "data_set.h"
#include "display_format.h"

namespace cadernal {

Field::Field(DataSet& dataSet, FieldDef def, bool calculated, size_t index, size_t slot)
    : dataSet_(dataSet), def_(std::move(def)), calculated_(calculated), index_(index), slot_(slot) {}

Value Field::value() const {
    return dataSet_.cellOf(*this).value();
}

void Field::setValue(const Value& value) {
    dataSet_.setFieldValue(*this, value);
}

std::string Field::formatted(const std::string& format) const {
    // Integers are formatted as doubles. Types other than numbers and currency ignore the format.
    const Value v = value();
    switch (v.type()) {
    case ValueType::Integer:
    case ValueType::Float:
        return format.empty() ? v.asString() : FormatNumber(format, v.asFloat());
    case ValueType::Currency:
        return format.empty() ? v.asString() : FormatCurrency(format, v.asCurrency());
    default:
        return v.asString();
    }
}

std::string Field::text() const {
    // The handler gets true here and false in editText, so one handler can serve both texts.
    return onGetText ? onGetText(*this, true) : formatted(def_.displayFormat);
}

std::string Field::editText() const {
    return onGetText ? onGetText(*this, false) : formatted(def_.editFormat);
}

void Field::setText(const std::string& text) {
    if (onSetText)
        onSetText(*this, text);
    else
        setValue(Value::fromText(def_.type, text));
}

} // namespace cadernal

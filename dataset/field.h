#pragma once

#include "field_def.h"
#include "value.h"

#include <functional>
#include <string>

namespace cadernal {

class DataSet;

// One column of a dataset, read and written on the current row: the value with its
// conversions, the display and edit texts, and the handlers that turn stored codes
// into words and back. Owned by its dataset; references stay valid until the field
// declarations change.
class Field {
public:
    // Answers the text shown (displayText) or edited for the field's current value.
    using GetTextHandler = std::function<std::string(const Field& field, bool displayText)>;
    // Stores the value a typed text stands for.
    using SetTextHandler = std::function<void(Field& field, const std::string& text)>;

    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const std::string& fieldName() const { return def_.name; }
    const FieldDef& def() const { return def_; }
    ValueType dataType() const { return def_.type; }
    bool calculated() const { return calculated_; }
    size_t index() const { return index_; }
    DataSet& dataSet() const { return dataSet_; }

    void setDisplayFormat(std::string format) { def_.displayFormat = std::move(format); }
    void setEditFormat(std::string format) { def_.editFormat = std::move(format); }
    void setReadOnly(bool readOnly) { def_.readOnly = readOnly; }
    void setRequired(bool required) { def_.required = required; }

    Value value() const;
    // Converts to the field's type; raises DataSetError outside edit and insert or on
    // a read-only field, ConvertError when the value does not convert.
    void setValue(const Value& value);
    bool isNull() const { return value().isNull(); }
    void clear() { setValue(Value()); }

    int32_t asInteger() const { return value().asInteger(); }
    double asFloat() const { return value().asFloat(); }
    Currency asCurrency() const { return value().asCurrency(); }
    std::string asString() const { return value().asString(); }
    DateTime asDateTime() const { return value().asDateTime(); }
    bool asBoolean() const { return value().asBoolean(); }
    void setAsInteger(int32_t v) { setValue(Value(v)); }
    void setAsFloat(double v) { setValue(Value(v)); }
    void setAsCurrency(Currency v) { setValue(Value(v)); }
    void setAsString(std::string v) { setValue(Value(std::move(v))); }
    void setAsDateTime(DateTime v) { setValue(Value(v)); }
    void setAsBoolean(bool v) { setValue(Value(v)); }

    // The text shown in grids and reports: the get-text handler's, else the value
    // written with the display format.
    std::string text() const;
    // The text offered for editing: the get-text handler's, else the edit format's.
    std::string editText() const;
    // A typed text: through the set-text handler, else read in the program's formats.
    void setText(const std::string& text);

    GetTextHandler onGetText;
    SetTextHandler onSetText;

private:
    friend class DataSet;
    Field(DataSet& dataSet, FieldDef def, bool calculated, size_t index, size_t slot);
    std::string formatted(const std::string& format) const;

    DataSet& dataSet_;
    FieldDef def_;
    bool calculated_; // computed by the dataset's calc-fields handler, never stored
    size_t index_;    // position among the dataset's fields
    size_t slot_;     // position in a stored row, or among the calculated values
};

} // namespace cadernal

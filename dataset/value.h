#pragma once

#include "common/currency.h"
#include "common/date_time.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace cadernal {

// The kinds of value a field or parameter holds.
enum class ValueType : uint8_t {
    Null,
    Integer,  // 32-bit signed
    Float,    // double precision
    Currency, // fixed point, four decimals
    Text,
    Memo,
    Blob,
    Date,     // calendar date, no time part
    DateTime, // date and time of day
    Time,     // time of day only
    Boolean,
};

const char* ValueTypeName(ValueType type);

// One field or parameter value. Conversions follow the program's formats:
// "dd/mm/yyyy" dates, "hh:nn:ss" times, "." decimals; a null reads as 0, "" or false.
class Value {
public:
    Value() = default;
    Value(int32_t v) : type_(ValueType::Integer), data_(v) {}
    Value(double v) : type_(ValueType::Float), data_(v) {}
    Value(Currency v) : type_(ValueType::Currency), data_(v) {}
    Value(bool v) : type_(ValueType::Boolean), data_(v) {}
    Value(const char* v) : Value(std::string(v)) {}
    Value(std::string v, ValueType type = ValueType::Text) : type_(type), data_(std::move(v)) {}
    Value(DateTime v, ValueType type = ValueType::DateTime) : type_(type), data_(v) {}

    static Value null() { return Value(); }
    static Value memo(std::string v) { return Value(std::move(v), ValueType::Memo); }
    static Value blob(std::string bytes) { return Value(std::move(bytes), ValueType::Blob); }
    static Value date(DateTime v) { return Value(v.date(), ValueType::Date); }
    static Value time(DateTime v) { return Value(v.time(), ValueType::Time); }
    // Reads a text in the program's formats as a value of the given type; raises ConvertError.
    // An empty text gives null for every type but the texts.
    static Value fromText(ValueType type, std::string_view text);

    ValueType type() const { return type_; }
    bool isNull() const { return type_ == ValueType::Null; }

    int32_t asInteger() const;
    double asFloat() const;
    Currency asCurrency() const;
    std::string asString() const;
    DateTime asDateTime() const;
    bool asBoolean() const;

    // The same value converted to another type (null stays null).
    Value convertedTo(ValueType type) const;

    // Equal type and payload; a null equals only a null.
    bool operator==(const Value& other) const;

private:
    ValueType type_ = ValueType::Null;
    std::variant<std::monostate, int32_t, double, Currency, bool, std::string, DateTime> data_;
};

} // namespace cadernal

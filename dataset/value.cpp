/*
 * Converts Value payloads between the field types. Each asX reader switches on the stored type,
 * takes numbers straight from the variant, reads texts through the program's number, currency and
 * date parsers, and raises ConvertError when a text or an out-of-range number cannot become the
 * wanted type. convertedTo and fromText are built on these readers, so a rule changed in one
 * reader also changes both of them.
 */
#include "value.h"

#include "common/my_error.h"
#include "common/numbers.h"

#include <cmath>
#include <limits>

namespace cadernal {

const char* ValueTypeName(ValueType type) {
    switch (type) {
    case ValueType::Null:
        return "null";
    case ValueType::Integer:
        return "integer";
    case ValueType::Float:
        return "float";
    case ValueType::Currency:
        return "currency";
    case ValueType::Text:
        return "text";
    case ValueType::Memo:
        return "memo";
    case ValueType::Blob:
        return "blob";
    case ValueType::Date:
        return "date";
    case ValueType::DateTime:
        return "datetime";
    case ValueType::Time:
        return "time";
    case ValueType::Boolean:
        return "boolean";
    }
    return "?";
}

namespace {

// The range check comes before rounding because casting a NaN, an infinity or an out-of-range
// double is undefined. llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t toInteger(double v, const std::string& shown) {
    if (!std::isfinite(v) || v > std::numeric_limits<int32_t>::max() ||
        v < std::numeric_limits<int32_t>::min())
        throw ConvertError("'" + shown + "' não é um valor inteiro válido");
    return static_cast<int32_t>(std::llround(v));
}

DateTime parseDateTime(std::string_view text) {
    auto parsed = DateTime::parse(text);
    if (!parsed)
        throw ConvertError("'" + std::string(text) + "' não é uma data ou hora válida");
    return *parsed;
}

} // namespace

// The text types keep the raw string, even an empty one. Every other type goes through a Text
// value and convertedTo, so "12" read as Integer passes through asInteger on a text and becomes
// 12.
Value Value::fromText(ValueType type, std::string_view text) {
    switch (type) {
    case ValueType::Text:
    case ValueType::Memo:
    case ValueType::Blob:
        return Value(std::string(text), type);
    case ValueType::Null:
        return Value();
    default:
        break;
    }
    if (text.empty())
        return Value();
    return Value(std::string(text)).convertedTo(type);
}

int32_t Value::asInteger() const {
    switch (type_) {
    case ValueType::Null:
        return 0;
    case ValueType::Integer:
        return std::get<int32_t>(data_);
    case ValueType::Boolean:
        return std::get<bool>(data_) ? 1 : 0;
    case ValueType::Float:
        // Float and Currency values round to the nearest integer, whereas a text with a fraction
        // is refused below.
        return toInteger(std::get<double>(data_), FloatToStr(std::get<double>(data_)));
    case ValueType::Currency:
        return toInteger(std::get<Currency>(data_).toDouble(), std::get<Currency>(data_).text());
    case ValueType::Date:
    case ValueType::DateTime:
    case ValueType::Time:
        // Date kinds answer their whole day count, so any time of day is dropped.
        return std::get<DateTime>(data_).days();
    default: {
        const std::string& s = std::get<std::string>(data_);
        const double v = StrToFloat(s);
        // "3.0" is accepted as 3, but "3.5" raises instead of rounding as a Float 3.5 would.
        if (v != std::trunc(v))
            throw ConvertError("'" + s + "' não é um valor inteiro válido");
        return toInteger(v, s);
    }
    }
}

double Value::asFloat() const {
    switch (type_) {
    case ValueType::Null:
        return 0;
    case ValueType::Integer:
        return std::get<int32_t>(data_);
    case ValueType::Boolean:
        return std::get<bool>(data_) ? 1 : 0;
    case ValueType::Float:
        return std::get<double>(data_);
    case ValueType::Currency:
        return std::get<Currency>(data_).toDouble();
    case ValueType::Date:
    case ValueType::DateTime:
    case ValueType::Time:
        return std::get<DateTime>(data_).toDouble();
    default:
        return StrToFloat(std::get<std::string>(data_));
    }
}

Currency Value::asCurrency() const {
    switch (type_) {
    case ValueType::Currency:
        return std::get<Currency>(data_);
    case ValueType::Integer:
        // Currency holds four decimals as integer units, so Integer 7 becomes 70000 units; the
        // widening to int64 keeps the product from overflowing 32 bits.
        return Currency::fromUnits(int64_t(std::get<int32_t>(data_)) * 10000);
    case ValueType::Text:
    case ValueType::Memo:
        return Currency::parse(std::get<std::string>(data_));
    default:
        // Every other type goes through asFloat, so Boolean true becomes 1 and a date becomes its
        // day number with fraction.
        return Currency::fromDouble(asFloat());
    }
}

std::string Value::asString() const {
    switch (type_) {
    case ValueType::Null:
        return {};
    case ValueType::Integer:
        return std::to_string(std::get<int32_t>(data_));
    case ValueType::Boolean:
        // These spellings are among the ones asBoolean accepts, so a Boolean survives a round trip
        // through text.
        return std::get<bool>(data_) ? "True" : "False";
    case ValueType::Float:
        return FloatToStr(std::get<double>(data_));
    case ValueType::Currency:
        return FloatToStr(std::get<Currency>(data_).toDouble());
    case ValueType::Date:
        return std::get<DateTime>(data_).dateText();
    case ValueType::Time:
        return std::get<DateTime>(data_).timeText();
    case ValueType::DateTime:
        return std::get<DateTime>(data_).text();
    default:
        return std::get<std::string>(data_);
    }
}

DateTime Value::asDateTime() const {
    switch (type_) {
    case ValueType::Null:
        return DateTime();
    case ValueType::Date:
    case ValueType::DateTime:
    case ValueType::Time:
        return std::get<DateTime>(data_);
    case ValueType::Text:
    case ValueType::Memo:
        return parseDateTime(std::get<std::string>(data_));
    default:
        return DateTime::fromDouble(asFloat());
    }
}

bool Value::asBoolean() const {
    switch (type_) {
    case ValueType::Null:
        return false;
    case ValueType::Boolean:
        return std::get<bool>(data_);
    case ValueType::Text:
    case ValueType::Memo: {
        const std::string& s = std::get<std::string>(data_);
        // Only these six spellings are accepted; anything else, such as "yes" or "", raises.
        if (s == "True" || s == "true" || s == "1")
            return true;
        if (s == "False" || s == "false" || s == "0")
            return false;
        throw ConvertError("'" + s + "' não é um valor lógico válido");
    }
    default:
        // Numbers and dates count as true when their asFloat is nonzero.
        return asFloat() != 0;
    }
}

Value Value::convertedTo(ValueType type) const {
    // A null, or a value already of the target type, is returned unchanged, so Memo to Memo keeps
    // the payload but Text to Memo relabels it.
    if (isNull() || type == type_)
        return *this;
    switch (type) {
    case ValueType::Null:
        return Value();
    case ValueType::Integer:
        return Value(asInteger());
    case ValueType::Float:
        return Value(asFloat());
    case ValueType::Currency:
        return Value(asCurrency());
    case ValueType::Boolean:
        return Value(asBoolean());
    case ValueType::Date:
        // Value::date and Value::time keep only the date part or only the time part of the parsed
        // moment.
        return Value::date(asDateTime());
    case ValueType::Time:
        return Value::time(asDateTime());
    case ValueType::DateTime:
        return Value(asDateTime());
    case ValueType::Text:
    case ValueType::Memo:
    case ValueType::Blob:
        return Value(asString(), type);
    }
    return Value();
}

bool Value::operator==(const Value& other) const {
    // Both the type and the payload must match, so Integer 1 differs from Float 1.0, and Text "a"
    // differs from Memo "a".
    return type_ == other.type_ && data_ == other.data_;
}

} // namespace cadernal

/*
 * Checks values a client sends against declared types, and reads stored values back as a field's
 * type. Accepts decides what passes as it is, and RefuseType builds the Portuguese refusal from
 * TypeNamePt. AsFieldType parses ISO texts for date kinds and turns a failed conversion into
 * StorageError naming the field.
 */
#include "argument_check.h"

#include "common/my_error.h"
#include "storage.h"

namespace cadernal {

namespace {

bool IsDateKind(ValueType t) {
    return t == ValueType::Date || t == ValueType::DateTime || t == ValueType::Time;
}
bool IsTextKind(ValueType t) {
    return t == ValueType::Text || t == ValueType::Memo;
}

} // namespace

const char* TypeNamePt(ValueType type) {
    switch (type) {
    case ValueType::Null:
        return "nulo";
    case ValueType::Integer:
        return "inteiro";
    case ValueType::Float:
        return "número decimal";
    case ValueType::Currency:
        return "valor monetário";
    case ValueType::Text:
        return "texto";
    case ValueType::Memo:
        return "texto longo";
    case ValueType::Blob:
        return "binário";
    case ValueType::Date:
        return "data";
    case ValueType::DateTime:
        return "data e hora";
    case ValueType::Time:
        return "hora";
    case ValueType::Boolean:
        return "lógico";
    }
    // Reached only for a value outside the listed enumerators, since the switch has no default.
    return "desconhecido";
}

bool Accepts(ValueType declared, const Value& given) {
    const ValueType t = given.type();
    // Null passes for any declared type here; the callers' own checks refuse it for a required
    // field.
    if (t == ValueType::Null || t == declared)
        return true;
    if (IsTextKind(declared))
        return IsTextKind(t);
    if (IsDateKind(declared))
        return IsDateKind(t);
    // A decimal or currency declaration takes any numeric value, so an Integer 3 sent for a Float
    // field passes. An Integer declaration takes nothing but Integer or null.
    if (declared == ValueType::Float || declared == ValueType::Currency)
        return t == ValueType::Integer || t == ValueType::Float || t == ValueType::Currency;
    return false;
}

void RefuseType(const std::string& what, ValueType declared, const Value& given) {
    throw ServerError("EParamError", what + " deve ser do tipo " + TypeNamePt(declared) +
                                         ", mas foi enviado como " + TypeNamePt(given.type()) + ".");
}

Value AsFieldType(const Value& stored, ValueType type, const std::string& fieldName) {
    if (stored.isNull())
        return stored;
    // A date-kind field stored as text is parsed as ISO, then narrowed to a date or a time as
    // declared; a text that does not parse raises rather than becoming null.
    if (IsDateKind(type) && stored.type() == ValueType::Text) {
        const auto moment = DateTime::parseIso(stored.asString());
        if (!moment)
            throw StorageError(0, "Data inválida gravada no campo " + fieldName + ": '" + stored.asString() +
                                      "'.");
        if (type == ValueType::Date)
            return Value::date(*moment);
        return type == ValueType::Time ? Value::time(*moment) : Value(*moment);
    }
    try {
        return stored.convertedTo(type);
    } catch (const ConvertError& e) {
        throw StorageError(0, "Valor inválido gravado no campo " + fieldName + ": " + e.what() + ".");
    }
}

} // namespace cadernal

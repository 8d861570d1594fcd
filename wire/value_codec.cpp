/*
 * Maps the dataset's values, field definitions, parameters and delta rows onto CBOR items and
 * back: each write emits a fixed-shape array or a single item through CborWriter, and the matching
 * read checks a parsed CborItem against that shape using the shared helpers array, integer, text,
 * boolean and valueType. Typed values that plain CBOR would merge get a private tag and are
 * decoded in tagged. Readers stop at the first mismatch with a Portuguese message in error, so the
 * out parameter may be partly filled then. A delta row nests two named-value lists, and a
 * parameter is converted to its declared type after reading.
 */
#include "value_codec.h"

#include <limits>

namespace cadernal::value_codec {

namespace {

// Tags of the typed values that plain CBOR cannot tell apart (private-use range).
enum Tag : int64_t {
    // Both write and tagged use these numbers, so both ends of the connection must agree on them.
    MemoTag = 40101,
    CurrencyTag = 40102,
    DateTag = 40103,
    DateTimeTag = 40104,
    TimeTag = 40105
};

// Days of 01/01/0001 and 31/12/9999 counted from 30/12/1899.
constexpr int64_t minDays = -693593;
constexpr int64_t maxDays = 2958465;
// 24 * 60 * 60 * 1000; a time of day runs from 0 to 86399999 ms.
constexpr int64_t msecsPerDay = 86400000;
// Plain integers read as values, assigned keys and field sizes are bounded by these.
constexpr int64_t int32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t int32Max = std::numeric_limits<int32_t>::max();

// Lets each reader store its message and return false in one expression.
bool fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

bool tagged(const CborItem& tag, Value& v, std::string& error) {
    // The tagged content is the tag item's first child.
    const CborItem& inner = tag.items[0];
    int64_t a = 0;
    switch (tag.integer) {
    case MemoTag: {
        std::string s;
        if (!text(inner, s, "memo", error))
            return false;
        v = Value::memo(std::move(s));
        return true;
    }
    // Currency accepts any int64 count of units, unlike plain integers, which stop at 32 bits.
    case CurrencyTag:
        if (!integer(inner, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), a,
                     "moeda", error))
            return false;
        v = Value(Currency::fromUnits(a));
        return true;
    // The day range ends at 2958465, so the int32 cast cannot overflow; the time part is zero.
    case DateTag:
        if (!integer(inner, minDays, maxDays, a, "data", error))
            return false;
        v = Value(DateTime(static_cast<int32_t>(a), 0), ValueType::Date);
        return true;
    case TimeTag:
        if (!integer(inner, 0, msecsPerDay - 1, a, "hora", error))
            return false;
        v = Value(DateTime(0, static_cast<int32_t>(a)), ValueType::Time);
        return true;
    // A date-time travels as [days, msecs], each checked with the bounds of a lone date or time;
    // noon on day 0 is [0, 43200000].
    case DateTimeTag: {
        int64_t ms = 0;
        if (!array(inner, 2, "data e hora", error) ||
            !integer(inner.items[0], minDays, maxDays, a, "data", error) ||
            !integer(inner.items[1], 0, msecsPerDay - 1, ms, "hora", error))
            return false;
        v = Value(DateTime(static_cast<int32_t>(a), static_cast<int32_t>(ms)), ValueType::DateTime);
        return true;
    }
    default:
        // An unknown tag is refused rather than read as its content.
        return fail(error, "valor com marca desconhecida " + std::to_string(tag.integer));
    }
}

void writeNamed(CborWriter& w, const NamedValues& values) {
    // An array of [name, value] pairs in the list's order, which readNamed reads back in the same
    // order.
    w.arrayHeader(values.size());
    for (const auto& [name, value] : values) {
        w.arrayHeader(2);
        w.text(name);
        write(w, value);
    }
}

bool readNamed(const CborItem& item, NamedValues& values, std::string& error) {
    if (!item.is(CborItem::Kind::Array))
        return fail(error, "lista de campos esperada");
    // Starts from an empty list; on a failure midway the pairs read so far remain.
    values.clear();
    values.reserve(item.items.size());
    for (const auto& pair : item.items) {
        std::string name;
        Value v;
        if (!array(pair, 2, "campo", error) || !text(pair.items[0], name, "nome do campo", error) ||
            !read(pair.items[1], v, error))
            return false;
        values.emplace_back(std::move(name), std::move(v));
    }
    // A field named twice would let a reader of the first copy and a reader of the last disagree.
    if (const std::string* twice = RepeatedName(values))
        return fail(error, "campo " + *twice + " repetido na linha");
    return true;
}

} // namespace

// The count is exact: an array with one item too many or too few is refused like a non-array.
bool array(const CborItem& item, size_t count, const char* what, std::string& error) {
    if (item.is(CborItem::Kind::Array) && item.items.size() == count)
        return true;
    return fail(error, std::string(what) + ": estrutura inválida");
}

// Both bounds are inclusive, and out is left untouched on failure.
bool integer(const CborItem& item, int64_t min, int64_t max, int64_t& out, const char* what,
             std::string& error) {
    if (!item.is(CborItem::Kind::Integer) || item.integer < min || item.integer > max)
        return fail(error, std::string(what) + ": número inválido");
    out = item.integer;
    return true;
}

bool text(const CborItem& item, std::string& out, const char* what, std::string& error) {
    if (!item.is(CborItem::Kind::Text))
        return fail(error, std::string(what) + ": texto esperado");
    out.assign(item.text);
    return true;
}

// A CBOR boolean keeps its truth in item.integer, as read(Value) also relies on.
bool boolean(const CborItem& item, bool& out, const char* what, std::string& error) {
    if (!item.is(CborItem::Kind::Boolean))
        return fail(error, std::string(what) + ": verdadeiro ou falso esperado");
    out = item.integer != 0;
    return true;
}

bool valueType(const CborItem& item, ValueType& out, std::string& error) {
    int64_t code = 0;
    // Accepts codes from 0 up to the code of ValueType::Boolean; the cast below relies on that
    // range.
    if (!integer(item, 0, static_cast<int64_t>(ValueType::Boolean), code, "tipo", error))
        return false;
    out = static_cast<ValueType>(code);
    return true;
}

// The CBOR form follows the value's type: Text and Blob differ by item kind, and Memo is text
// under MemoTag.
void write(CborWriter& w, const Value& v) {
    switch (v.type()) {
    case ValueType::Null:
        w.null();
        return;
    case ValueType::Integer:
        w.integer(v.asInteger());
        return;
    case ValueType::Float:
        w.real(v.asFloat());
        return;
    case ValueType::Boolean:
        w.boolean(v.asBoolean());
        return;
    case ValueType::Text:
        w.text(v.asString());
        return;
    case ValueType::Blob:
        w.bytes(v.asString());
        return;
    case ValueType::Memo:
        w.tag(MemoTag);
        w.text(v.asString());
        return;
    case ValueType::Currency:
        w.tag(CurrencyTag);
        // Currency goes as its integer count of units.
        w.integer(v.asCurrency().units());
        return;
    case ValueType::Date:
        w.tag(DateTag);
        w.integer(v.asDateTime().days());
        return;
    case ValueType::Time:
        w.tag(TimeTag);
        w.integer(v.asDateTime().msecs());
        return;
    case ValueType::DateTime:
        w.tag(DateTimeTag);
        w.arrayHeader(2);
        w.integer(v.asDateTime().days());
        w.integer(v.asDateTime().msecs());
        return;
    }
}

bool read(const CborItem& item, Value& v, std::string& error) {
    switch (item.kind) {
    case CborItem::Kind::Null:
        v = Value();
        return true;
    case CborItem::Kind::Integer:
        // Plain integers narrow to int32: 2147483648 is refused, -2147483648 accepted.
        if (item.integer < int32Min || item.integer > int32Max)
            return fail(error, "inteiro fora do intervalo de 32 bits");
        v = Value(static_cast<int32_t>(item.integer));
        return true;
    case CborItem::Kind::Float:
        v = Value(item.real);
        return true;
    case CborItem::Kind::Boolean:
        v = Value(item.integer != 0);
        return true;
    case CborItem::Kind::Text:
        v = Value(std::string(item.text));
        return true;
    case CborItem::Kind::Bytes:
        // Byte strings become blobs and text strings texts; item.text holds the bytes either way.
        v = Value::blob(std::string(item.text));
        return true;
    case CborItem::Kind::Tag:
        return tagged(item, v, error);
    default:
        return fail(error, "valor inválido");
    }
}

namespace {
// One bit each, so all four set make 15, the largest value read(FieldDef) accepts.
constexpr int64_t KeyFlag = 1, NotWrittenFlag = 2, RequiredFlag = 4, ReadOnlyFlag = 8;
}

void write(CborWriter& w, const FieldDef& f) {
    w.arrayHeader(6);
    w.text(f.name);
    w.integer(static_cast<int64_t>(f.type));
    w.integer(f.size);
    // A required key field writes 1 | 4 = 5.
    w.integer((f.key ? KeyFlag : 0) | (f.notWritten ? NotWrittenFlag : 0) | (f.required ? RequiredFlag : 0) |
              (f.readOnly ? ReadOnlyFlag : 0));
    w.text(f.displayFormat);
    w.text(f.editFormat);
}

// Members of f are assigned as each check passes, so a failure leaves f partly replaced.
bool read(const CborItem& item, FieldDef& f, std::string& error) {
    int64_t size = 0;
    int64_t flags = 0;
    if (!array(item, 6, "definição de campo", error) ||
        !text(item.items[0], f.name, "nome do campo", error) || !valueType(item.items[1], f.type, error) ||
        !integer(item.items[2], 0, int32Max, size, "tamanho", error) ||
        !integer(item.items[3], 0, 15, flags, "atributos", error) ||
        !text(item.items[4], f.displayFormat, "formato", error) ||
        !text(item.items[5], f.editFormat, "formato", error))
        return false;
    f.size = static_cast<int>(size);
    // Each bit is tested on its own: flags 5 gives key and required and nothing else.
    f.key = flags & KeyFlag;
    f.notWritten = flags & NotWrittenFlag;
    f.required = flags & RequiredFlag;
    f.readOnly = flags & ReadOnlyFlag;
    return true;
}

void write(CborWriter& w, const Param& p) {
    // [name, declared type, value]; the value may differ from the declared type, which read(Param)
    // resolves.
    w.arrayHeader(3);
    w.text(p.name);
    w.integer(static_cast<int64_t>(p.type));
    write(w, p.value);
}

namespace {

bool isDateKind(ValueType t) {
    return t == ValueType::Date || t == ValueType::DateTime || t == ValueType::Time;
}
bool isTextKind(ValueType t) {
    return t == ValueType::Text || t == ValueType::Memo;
}

// Whether a value of type `from` may stand for a parameter declared `to` without losing
// anything the declaration keeps: dates among dates (a date-time set into a date
// parameter, as the program does), texts among texts, integers into wider numbers.
bool convertible(ValueType from, ValueType to) {
    if (isDateKind(from) && isDateKind(to))
        return true;
    if (isTextKind(from) && isTextKind(to))
        return true;
    return from == ValueType::Integer && (to == ValueType::Float || to == ValueType::Currency);
}

} // namespace

bool read(const CborItem& item, Param& p, std::string& error) {
    if (!array(item, 3, "parâmetro", error) || !text(item.items[0], p.name, "nome do parâmetro", error) ||
        !valueType(item.items[1], p.type, error) || !read(item.items[2], p.value, error))
        return false;
    // The provider binds the declared type: any other value is converted here or refused.
    if (p.type == ValueType::Null || p.value.isNull() || p.value.type() == p.type)
        return true;
    // Example: an Integer 7 declared Float is passed to convertedTo and leaves as a Float, while a
    // Float 7.5 declared Integer fails here with both type names.
    if (!convertible(p.value.type(), p.type))
        return fail(error, "parâmetro '" + p.name + "' declarado como " + ValueTypeName(p.type) +
                               " recebeu " + ValueTypeName(p.value.type()));
    p.value = p.value.convertedTo(p.type);
    return true;
}

void write(CborWriter& w, const DeltaRow& r) {
    w.arrayHeader(3);
    // The kind's number first, then the new values and the original ones, each a named list.
    w.integer(static_cast<int64_t>(r.kind));
    writeNamed(w, r.values);
    writeNamed(w, r.original);
}

bool read(const CborItem& item, DeltaRow& r, std::string& error) {
    int64_t kind = 0;
    if (!array(item, 3, "linha de alteração", error) ||
        !integer(item.items[0], 0, static_cast<int64_t>(DeltaRow::Kind::Delete), kind, "tipo de alteração",
                 error) ||
        !readNamed(item.items[1], r.values, error) || !readNamed(item.items[2], r.original, error))
        return false;
    r.kind = static_cast<DeltaRow::Kind>(kind);
    return true;
}

void write(CborWriter& w, const ApplyError& e) {
    w.arrayHeader(2);
    w.integer(static_cast<int64_t>(e.row));
    w.text(e.message);
}

bool read(const CborItem& item, ApplyError& e, std::string& error) {
    int64_t row = 0;
    // The row must be non-negative and is cast to size_t only after that check.
    if (!array(item, 2, "erro de gravação", error) ||
        !integer(item.items[0], 0, std::numeric_limits<int64_t>::max(), row, "linha", error) ||
        !text(item.items[1], e.message, "mensagem", error))
        return false;
    e.row = static_cast<size_t>(row);
    return true;
}

void write(CborWriter& w, const AssignedKey& k) {
    w.arrayHeader(2);
    w.integer(k.placeholder);
    w.integer(k.key);
}

bool read(const CborItem& item, AssignedKey& k, std::string& error) {
    int64_t placeholder = 0;
    int64_t key = 0;
    if (!array(item, 2, "chave atribuída", error) ||
        !integer(item.items[0], std::numeric_limits<int32_t>::min(), -1, placeholder, "marcador", error) ||
        !integer(item.items[1], 1, std::numeric_limits<int32_t>::max(), key, "chave", error))
        return false;
    k.placeholder = static_cast<int32_t>(placeholder);
    k.key = static_cast<int32_t>(key);
    return true;
}

} // namespace cadernal::value_codec

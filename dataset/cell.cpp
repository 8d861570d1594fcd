/*
 * Stores one field value in a fixed byte array: the first byte holds the value type, and the rest
 * holds a scalar, a packed day and millisecond pair, a short text inline with its length in byte
 * 1, or a pointer and length for a heap copy of a longer text. Copying duplicates a heap text,
 * moving takes the bytes and zeroes the source's, and the destructor frees the block, so each heap
 * block has a single owner cell.
 */
#include "cell.h"

#include <cstring>

namespace cadernal {

Cell::Cell(const Value& value) {
    bytes_[0] = static_cast<unsigned char>(value.type());
    switch (value.type()) {
    case ValueType::Null:
        break;
    case ValueType::Integer:
        store(value.asInteger());
        break;
    case ValueType::Float:
        store(value.asFloat());
        break;
    case ValueType::Currency:
        store(value.asCurrency().units());
        break;
    case ValueType::Boolean:
        store(value.asBoolean());
        break;
    case ValueType::Date:
    case ValueType::DateTime:
    case ValueType::Time: {
        const DateTime d = value.asDateTime();
        // Days go in the low 32 bits and milliseconds in the high 32, each through uint32 so a
        // negative day count does not sign-extend over the other half.
        store(int64_t(uint32_t(d.days())) | int64_t(uint64_t(uint32_t(d.msecs())) << 32));
        break;
    }
    case ValueType::Text:
    case ValueType::Memo:
    case ValueType::Blob:
        assignText(value.asString());
        break;
    }
}

Cell::Cell(const Cell& other) {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    // The memcpy copied the other cell's heap pointer; assignText replaces it with a fresh block
    // so the two cells never share one.
    if (other.textOnHeap()) {
        bytes_[1] = 0;
        assignText(other.text());
    }
}

Cell::Cell(Cell&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    std::memset(other.bytes_, 0, sizeof other.bytes_);
}

Cell& Cell::operator=(const Cell& other) {
    if (this != &other) {
        // Copying first and then moving leaves this cell unchanged if the copy throws.
        Cell copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Cell& Cell::operator=(Cell&& other) noexcept {
    if (this != &other) {
        // Frees this cell's own heap text before taking over the other's bytes.
        release();
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        std::memset(other.bytes_, 0, sizeof other.bytes_);
    }
    return *this;
}

Cell::~Cell() {
    release();
}

void Cell::release() {
    if (textOnHeap())
        delete[] load<char*>();
}

void Cell::assignText(std::string_view text) {
    // Texts up to kInlineText bytes sit from byte 2 on; longer ones go to a heap block, with the
    // uint32 length in bytes 4 to 7 and the kHeapText marker in byte 1.
    if (text.size() <= kInlineText) {
        bytes_[1] = static_cast<unsigned char>(text.size());
        std::memcpy(bytes_ + 2, text.data(), text.size());
        return;
    }
    char* block = new char[text.size()];
    std::memcpy(block, text.data(), text.size());
    const auto length = static_cast<uint32_t>(text.size());
    std::memcpy(bytes_ + 4, &length, sizeof length);
    store(block);
    bytes_[1] = kHeapText;
}

std::string_view Cell::text() const {
    if (!textOnHeap())
        return {reinterpret_cast<const char*>(bytes_ + 2), bytes_[1]};
    uint32_t length;
    std::memcpy(&length, bytes_ + 4, sizeof length);
    return {load<char*>(), length};
}

DateTime Cell::dateTime() const {
    // Unpacks the pair the constructor wrote: low half days, high half milliseconds.
    const auto packed = uint64_t(load<int64_t>());
    return DateTime(int32_t(uint32_t(packed)), int32_t(uint32_t(packed >> 32)));
}

Value Cell::value() const {
    switch (type()) {
    case ValueType::Null:
        return Value();
    case ValueType::Integer:
        return Value(integer());
    case ValueType::Float:
        return Value(number());
    case ValueType::Currency:
        return Value(Currency::fromUnits(units()));
    case ValueType::Boolean:
        return Value(boolean());
    case ValueType::Date:
    case ValueType::DateTime:
    case ValueType::Time:
        // Date, DateTime and Time share one packed form, and the stored type tells them apart.
        return Value(dateTime(), type());
    case ValueType::Text:
    case ValueType::Memo:
    case ValueType::Blob:
        return Value(std::string(text()), type());
    }
    return Value();
}

bool Cell::operator==(const Cell& other) const {
    if (type() != other.type())
        return false;
    switch (type()) {
    case ValueType::Null:
        return true;
    case ValueType::Text:
    case ValueType::Memo:
    case ValueType::Blob:
        return text() == other.text();
    case ValueType::Float:
        // Doubles compare with ==, so 0.0 equals -0.0 and a NaN cell is not equal to itself.
        return number() == other.number();
    case ValueType::Integer:
        return integer() == other.integer();
    case ValueType::Boolean:
        return boolean() == other.boolean();
    // Currency and the three date types land here and compare through units().
    default:
        return units() == other.units();
    }
}

} // namespace cadernal

#pragma once

#include "value.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace cadernal {

// One stored field value of a row packed into 16 bytes, so a sheet row of seventy
// fields stays near one kilobyte: numbers and dates inline, texts of up to 14 bytes
// inline, longer texts in one heap block of their exact length.
class Cell {
public:
    Cell() = default;
    explicit Cell(const Value& value);
    Cell(const Cell& other);
    Cell(Cell&& other) noexcept;
    Cell& operator=(const Cell& other);
    Cell& operator=(Cell&& other) noexcept;
    ~Cell();

    ValueType type() const { return static_cast<ValueType>(bytes_[0]); }
    bool isNull() const { return type() == ValueType::Null; }
    Value value() const;

    // The payloads; each is meaningful only for its own types.
    std::string_view text() const;
    int32_t integer() const { return load<int32_t>(); }
    double number() const { return load<double>(); }
    int64_t units() const { return load<int64_t>(); }
    bool boolean() const { return load<bool>(); }
    DateTime dateTime() const;

    bool operator==(const Cell& other) const;

private:
    static constexpr uint8_t kHeapText = 0xFF;
    static constexpr size_t kInlineText = 14;

    template <class T> T load() const {
        T v;
        std::memcpy(&v, bytes_ + 8, sizeof v);
        return v;
    }
    template <class T> void store(T v) { std::memcpy(bytes_ + 8, &v, sizeof v); }
    bool textOnHeap() const { return bytes_[1] == kHeapText; }
    void assignText(std::string_view text);
    void release();

    // [0] the type; [1] the length of an inline text or kHeapText; [2..15] an inline
    // text; for a heap text [4..7] its length and [8..15] its block; otherwise [8..15]
    // the number, currency units, date-time or boolean.
    alignas(8) unsigned char bytes_[16] = {};
};

} // namespace cadernal

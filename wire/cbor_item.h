#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace cadernal {

// One decoded item of the protocol's CBOR subset: integers that fit 64 signed bits,
// byte and text strings, arrays, maps (keys and values alternating in `items`),
// tags (the tagged item is `items[0]`), booleans, null and doubles. Its strings are views of
// the decoded buffer and its children live in the reader that decoded it: both must outlive it.
struct CborItem {
    enum class Kind : uint8_t { Integer, Bytes, Text, Array, Map, Tag, Boolean, Null, Float };

    Kind kind = Kind::Null;
    // One or the other by kind: a payload of small items costs its decoder less memory.
    union {
        int64_t integer = 0; // Integer value, Tag number, Boolean as 0/1
        double real;         // Float value
    };
    std::string_view text;           // Bytes and Text content
    std::span<const CborItem> items; // Array elements, Map pairs, Tag content

    bool is(Kind k) const { return kind == k; }
};

} // namespace cadernal

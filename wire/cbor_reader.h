#pragma once

#include "cbor_item.h"
#include "decode_status.h"
#include "limits.h"

#include <string_view>

namespace cadernal {

// Decodes one item of the protocol's CBOR subset from the front of a buffer.
// Never throws on bad input: indefinite lengths, half floats, simple values other
// than false/true/null, integers beyond 64 signed bits and anything past the
// limits are Bad; a buffer that ends inside the item is NeedMore. What it builds is
// bounded by the buffer: every item, announced or decoded, takes at least one of its
// bytes, so a buffer of n bytes never costs more than n items.
class CborReader {
public:
    explicit CborReader(WireLimits limits = {}) : limits_(limits) {}

    // On Good, `out` holds the item and `consumed` the bytes it took.
    DecodeStatus decode(std::string_view input, CborItem& out, size_t& consumed);

private:
    DecodeStatus item(CborItem& out, size_t depth);
    // Decodes `count` items into out.items, one level deeper.
    DecodeStatus children(CborItem& out, size_t count, size_t depth);
    DecodeStatus argument(uint8_t info, uint64_t& value);
    DecodeStatus take(size_t n, std::string_view& bytes);

    WireLimits limits_;   // bounds of this reader
    std::string_view in_; // the buffer being decoded
    size_t pos_ = 0;      // next byte of in_
    size_t nodes_ = 0;    // items decoded so far in this call
    size_t pending_ = 0;  // items announced by open arrays, maps and tags, not begun yet
};

} // namespace cadernal

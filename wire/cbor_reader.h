#pragma once

#include "cbor_item.h"
#include "decode_status.h"
#include "limits.h"

#include <memory>
#include <string_view>
#include <vector>

namespace cadernal {

// Decodes one item of the protocol's CBOR subset from the front of a buffer.
// Never throws on bad input: indefinite lengths, half floats, simple values other
// than false/true/null, integers beyond 64 signed bits and anything past the
// limits are Bad; a buffer that ends inside the item is NeedMore. What it builds is
// bounded by the buffer: every item, announced or decoded, takes at least one of its
// bytes, so a buffer of n bytes never costs more than n items. The items are kept in a few
// blocks, each container's children side by side, not in an allocation of their own.
class CborReader {
public:
    explicit CborReader(WireLimits limits = {}) : limits_(limits) {}

    // On Good, `out` holds the item and `consumed` the bytes it took. The item's strings are
    // views of `input` and its children are kept by this reader until its next decode.
    DecodeStatus decode(std::string_view input, CborItem& out, size_t& consumed);

private:
    // Room for `count` items side by side, kept until the next decode.
    CborItem* allocate(size_t count);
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
    std::vector<std::unique_ptr<CborItem[]>> blocks_; // the decoded children
    size_t blockSize_ = 0;                            // items the last block holds
    size_t blockUsed_ = 0;                            // of which taken
};

} // namespace cadernal

/*
 * Decodes one CBOR item into a CborItem tree: item reads the initial byte and dispatches, argument
 * reads the value bytes that follow it, and children recurses into arrays, maps and tags. Child
 * arrays are carved from blocks the reader owns, and pending_ counts children announced but not
 * yet read. The answer is NeedMore when the input ends too soon, Bad when it leaves the subset or
 * the limits, Good otherwise.
 */
#include "cbor_reader.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace cadernal {

DecodeStatus CborReader::decode(std::string_view input, CborItem& out, size_t& consumed) {
    in_ = input;
    pos_ = 0;
    nodes_ = 0;
    pending_ = 0;
    // Frees the child arrays of any earlier decode, whose items must no longer be used.
    blocks_.clear();
    blockSize_ = blockUsed_ = 0;
    out = CborItem();
    const DecodeStatus status = item(out, 0);
    // consumed is zero unless the item is complete.
    consumed = status == DecodeStatus::Good ? pos_ : 0;
    return status;
}

CborItem* CborReader::allocate(size_t count) {
    if (count == 0)
        return nullptr;
    if (blockSize_ - blockUsed_ < count) {
        // Twice the last block, but never more than the items the bytes left can still hold:
        // what is allocated stays within a small multiple of what the input holds.
        const size_t left = in_.size() - pos_;
        // First block with 10 bytes left and 3 items asked: max(3, min(64, 10)) gives 10.
        blockSize_ = std::max(count, std::min(std::max<size_t>(64, 2 * blockSize_), left));
        blocks_.push_back(std::make_unique<CborItem[]>(blockSize_));
        blockUsed_ = 0;
    }
    CborItem* items = blocks_.back().get() + blockUsed_;
    blockUsed_ += count;
    return items;
}

DecodeStatus CborReader::take(size_t n, std::string_view& bytes) {
    if (in_.size() - pos_ < n)
        return DecodeStatus::NeedMore;
    bytes = in_.substr(pos_, n);
    pos_ += n;
    return DecodeStatus::Good;
}

DecodeStatus CborReader::argument(uint8_t info, uint64_t& value) {
    if (info < 24) {
        value = info;
        return DecodeStatus::Good;
    }
    if (info > 27)
        return DecodeStatus::Bad; // reserved or indefinite length
    // Info 24 to 27 take 1, 2, 4 or 8 big-endian bytes; 25 followed by 0x01 0x00 gives 256.
    const size_t n = size_t{1} << (info - 24);
    std::string_view bytes;
    if (const auto s = take(n, bytes); s != DecodeStatus::Good)
        return s;
    value = 0;
    for (const char c : bytes)
        value = (value << 8) | static_cast<uint8_t>(c);
    return DecodeStatus::Good;
}

DecodeStatus CborReader::children(CborItem& out, size_t count, size_t depth) {
    // Every item takes at least one byte, and so does each one still announced around this
    // one: a count beyond the bytes left for them can only be completed by more input, so
    // nothing is reserved for it yet (nested headers cannot multiply what a buffer costs).
    const size_t left = in_.size() - pos_;
    // With 5 bytes left, 2 pending and a count of 4, only 3 bytes remain for the count, so more
    // input is needed.
    if (pending_ > left || count > left - pending_)
        return DecodeStatus::NeedMore;
    CborItem* items = allocate(count);
    out.items = {items, count};
    pending_ += count;
    for (size_t i = 0; i < count; ++i) {
        // The child being read is no longer pending, leaving only its later siblings and those of
        // outer items.
        --pending_;
        if (const auto s = item(items[i], depth + 1); s != DecodeStatus::Good)
            return s;
    }
    return DecodeStatus::Good;
}

DecodeStatus CborReader::item(CborItem& out, size_t depth) {
    // The root is depth 0; every item attempted counts towards maxNodes.
    if (depth > limits_.maxDepth || ++nodes_ > limits_.maxNodes)
        return DecodeStatus::Bad;
    std::string_view first;
    if (const auto s = take(1, first); s != DecodeStatus::Good)
        return s;
    const auto initial = static_cast<uint8_t>(first[0]);
    const uint8_t major = initial >> 5;
    const uint8_t info = initial & 0x1f;

    // Of the simple values only false, true, null and 8-byte doubles are accepted; half and single
    // floats, undefined and the rest are Bad.
    if (major == 7) {
        switch (info) {
        case 20:
        case 21:
            out.kind = CborItem::Kind::Boolean;
            out.integer = info == 21;
            return DecodeStatus::Good;
        case 22:
            out.kind = CborItem::Kind::Null;
            return DecodeStatus::Good;
        case 27: {
            std::string_view bytes;
            if (const auto s = take(8, bytes); s != DecodeStatus::Good)
                return s;
            uint64_t bits = 0;
            for (const char c : bytes)
                bits = (bits << 8) | static_cast<uint8_t>(c);
            out.kind = CborItem::Kind::Float;
            out.real = std::bit_cast<double>(bits);
            return DecodeStatus::Good;
        }
        default:
            return DecodeStatus::Bad;
        }
    }

    uint64_t arg = 0;
    if (const auto s = argument(info, arg); s != DecodeStatus::Good)
        return s;
    constexpr auto maxSigned = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    switch (major) {
    case 0:
    case 1:
        if (arg > maxSigned)
            return DecodeStatus::Bad;
        out.kind = CborItem::Kind::Integer;
        // A negative integer is -1 minus its argument; the largest allowed argument gives
        // INT64_MIN.
        out.integer = major == 0 ? static_cast<int64_t>(arg) : -1 - static_cast<int64_t>(arg);
        return DecodeStatus::Good;
    case 2:
    case 3: {
        if (arg > limits_.maxString)
            return DecodeStatus::Bad;
        std::string_view bytes;
        if (const auto s = take(static_cast<size_t>(arg), bytes); s != DecodeStatus::Good)
            return s;
        out.kind = major == 2 ? CborItem::Kind::Bytes : CborItem::Kind::Text;
        out.text = bytes;
        return DecodeStatus::Good;
    }
    case 4:
    case 5: {
        if (arg > limits_.maxItems)
            return DecodeStatus::Bad;
        out.kind = major == 4 ? CborItem::Kind::Array : CborItem::Kind::Map;
        // A map of 3 pairs reads 6 children, keys and values alternating.
        return children(out, static_cast<size_t>(arg) * (major == 5 ? 2 : 1), depth);
    }
    case 6: {
        if (arg > maxSigned)
            return DecodeStatus::Bad;
        out.kind = CborItem::Kind::Tag;
        out.integer = static_cast<int64_t>(arg);
        // A tag always has exactly one child, its content.
        return children(out, 1, depth);
    }
    default:
        return DecodeStatus::Bad;
    }
}

} // namespace cadernal

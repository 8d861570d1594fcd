/*
 * Encodes each value as a CBOR head, with a major type in the top three bits of the first byte and
 * an argument, followed by any content bytes, all appended to one growing string. Counts and
 * lengths always take the shortest head that fits, and reals are always written as eight-byte
 * doubles.
 */
#include "cbor_writer.h"

#include <bit>
#include <cstring>

namespace cadernal {

void CborWriter::head(uint8_t major, uint64_t argument) {
    const auto m = static_cast<char>(major << 5);
    auto bigEndian = [this](uint64_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i)
            out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // Arguments below 24 sit in the first byte. Larger ones use info 24 to 27 for 1, 2, 4 or 8
    // big-endian bytes, so a 300-byte text gives 0x79 0x01 0x2c.
    if (argument < 24) {
        out_.push_back(static_cast<char>(m | static_cast<char>(argument)));
    } else if (argument <= 0xff) {
        out_.push_back(static_cast<char>(m | 24));
        bigEndian(argument, 1);
    } else if (argument <= 0xffff) {
        out_.push_back(static_cast<char>(m | 25));
        bigEndian(argument, 2);
    } else if (argument <= 0xffffffffu) {
        out_.push_back(static_cast<char>(m | 26));
        bigEndian(argument, 4);
    } else {
        out_.push_back(static_cast<char>(m | 27));
        bigEndian(argument, 8);
    }
}

void CborWriter::integer(int64_t v) {
    // A negative v is sent as major type 1 with -1 - v, computed as -(v + 1) so that INT64_MIN
    // does not overflow; -500 becomes 499, giving the bytes 0x39 0x01 0xf3.
    if (v >= 0)
        head(0, static_cast<uint64_t>(v));
    else
        head(1, static_cast<uint64_t>(-(v + 1)));
}

void CborWriter::text(std::string_view s) {
    head(3, s.size());
    out_.append(s);
}

void CborWriter::bytes(std::string_view s) {
    head(2, s.size());
    out_.append(s);
}

void CborWriter::arrayHeader(size_t count) {
    head(4, count);
}
void CborWriter::mapHeader(size_t count) {
    head(5, count);
}
void CborWriter::tag(uint64_t number) {
    head(6, number);
}
void CborWriter::boolean(bool v) {
    out_.push_back(static_cast<char>(v ? 0xf5 : 0xf4));
}
void CborWriter::null() {
    out_.push_back(static_cast<char>(0xf6));
}

void CborWriter::real(double v) {
    out_.push_back(static_cast<char>(0xfb));
    const auto bits = std::bit_cast<uint64_t>(v);
    for (int i = 7; i >= 0; --i)
        out_.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}

} // namespace cadernal

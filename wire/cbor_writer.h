#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cadernal {

// Appends items of the protocol's CBOR subset to a byte string; the caller writes
// an array's or map's header with its count and then exactly that many items.
class CborWriter {
public:
    void integer(int64_t v);
    void text(std::string_view s);
    void bytes(std::string_view s);
    void arrayHeader(size_t count);
    void mapHeader(size_t count);
    void tag(uint64_t number);
    void boolean(bool v);
    void null();
    void real(double v);

    const std::string& data() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    void head(uint8_t major, uint64_t argument);

    std::string out_; // the encoded bytes so far
};

} // namespace cadernal

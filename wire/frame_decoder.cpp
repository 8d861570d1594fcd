/*
 * Keeps received bytes in one string with a read offset, takes length-prefixed frames off its
 * front, and compacts the string only when new bytes arrive.
 */
#include "frame_decoder.h"

namespace cadernal {

namespace {
constexpr size_t headerSize = 4;
}

void FrameDecoder::append(std::string_view bytes) {
    // Drop taken frames before growing, so the buffer holds at most one frame and a read.
    if (offset_ > 0 && offset_ >= buffer_.size() / 2) {
        buffer_.erase(0, offset_);
        offset_ = 0;
    }
    buffer_.append(bytes);
}

DecodeStatus FrameDecoder::next(std::string& payload) {
    const size_t available = buffer_.size() - offset_;
    if (available < headerSize)
        return DecodeStatus::NeedMore;
    uint32_t length = 0;
    for (size_t i = 0; i < headerSize; ++i)
        length = (length << 8) | static_cast<uint8_t>(buffer_[offset_ + i]);
    // This is checked before waiting for the body, so an oversized length is refused as soon as
    // its four header bytes arrive; the header 00 00 01 00 announces 256 bytes.
    if (length > limits_.maxFrame)
        return DecodeStatus::Bad;
    if (available - headerSize < length)
        return DecodeStatus::NeedMore;
    payload.assign(buffer_, offset_ + headerSize, length);
    // On Bad or NeedMore the offset stays put, so a refused header keeps answering Bad on every
    // later call.
    offset_ += headerSize + length;
    return DecodeStatus::Good;
}

// Writes the same four-byte big-endian header that next() reads.
std::string FrameDecoder::encode(std::string_view payload) {
    std::string frame;
    frame.reserve(headerSize + payload.size());
    const auto length = static_cast<uint32_t>(payload.size());
    for (int i = 3; i >= 0; --i)
        frame.push_back(static_cast<char>((length >> (8 * i)) & 0xff));
    frame.append(payload);
    return frame;
}

} // namespace cadernal

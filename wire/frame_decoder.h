#pragma once

#include "decode_status.h"
#include "limits.h"

#include <string>
#include <string_view>

namespace cadernal {

// Splits a byte stream into frames: a 4-byte big-endian payload length, then the
// payload. Bytes may arrive in any pieces, down to one at a time.
class FrameDecoder {
public:
    explicit FrameDecoder(WireLimits limits = {}) : limits_(limits) {}

    void append(std::string_view bytes);
    // Good: `payload` holds the next frame's payload. Bad: the announced length
    // passes the limit (the stream cannot be trusted any further). NeedMore: wait.
    DecodeStatus next(std::string& payload);
    // Changes the largest payload accepted from the next frame on (a server raises it once the
    // peer has opened its session).
    void setMaxFrame(uint32_t maxFrame) { limits_.maxFrame = maxFrame; }
    // Whether part of a frame is waiting for the rest.
    bool pending() const { return buffer_.size() > offset_; }

    // The frame that carries a payload.
    static std::string encode(std::string_view payload);

private:
    WireLimits limits_;  // maxFrame bounds each payload
    std::string buffer_; // received bytes not yet taken as frames
    size_t offset_ = 0;  // start of the first untaken byte in buffer_
};

} // namespace cadernal

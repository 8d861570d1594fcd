/*
 * Tests FrameDecoder, which rebuilds the payloads made by FrameDecoder::encode from a byte stream.
 * append adds bytes. next returns Good with a whole payload, NeedMore while a frame is incomplete,
 * or Bad for a refused frame. pending reports whether unread bytes remain. The cases cover
 * byte-at-a-time delivery, several frames in one read, and the frame size limit.
 */
#include "wire/frame_decoder.h"

#include <gtest/gtest.h>

namespace cadernal {
namespace {

TEST(FrameDecoder, ReassemblesFramesDeliveredOneByteAtATime) {
    // This covers an empty payload, a payload far larger than the others, and text with a
    // non-ASCII letter.
    const std::vector<std::string> payloads = {"primeiro", "", std::string(70000, 'x'), "último"};
    std::string stream;
    for (const auto& p : payloads)
        stream += FrameDecoder::encode(p);
    FrameDecoder decoder;
    std::vector<std::string> got;
    std::string payload;
    for (const char c : stream) {
        decoder.append(std::string_view(&c, 1));
        // This drains every frame completed so far before the next byte is fed in.
        while (decoder.next(payload) == DecodeStatus::Good)
            got.push_back(payload);
    }
    EXPECT_EQ(got, payloads);
    EXPECT_FALSE(decoder.pending());
}

TEST(FrameDecoder, SplitsSeveralFramesArrivingInOneRead) {
    FrameDecoder decoder;
    decoder.append(FrameDecoder::encode("a") + FrameDecoder::encode("bc") +
                   FrameDecoder::encode("def").substr(0, 5));
    std::string payload;
    ASSERT_EQ(decoder.next(payload), DecodeStatus::Good);
    EXPECT_EQ(payload, "a");
    ASSERT_EQ(decoder.next(payload), DecodeStatus::Good);
    EXPECT_EQ(payload, "bc");
    EXPECT_EQ(decoder.next(payload), DecodeStatus::NeedMore);
    EXPECT_TRUE(decoder.pending());
}

TEST(FrameDecoder, RefusesALengthAboveTheLimitBeforeItsBodyArrives) {
    WireLimits limits;
    limits.maxFrame = 1000;
    FrameDecoder decoder(limits);
    std::string payload;
    decoder.append(FrameDecoder::encode(std::string(1000, 'a')));
    // A payload of exactly maxFrame bytes is accepted, so the limit is inclusive.
    EXPECT_EQ(decoder.next(payload), DecodeStatus::Good);
    // Only the four header bytes are sent, with no body. The refusal must come from the header
    // alone.
    decoder.append(std::string("\x00\x00\x03\xe9", 4)); // 1001
    EXPECT_EQ(decoder.next(payload), DecodeStatus::Bad);
}

} // namespace
} // namespace cadernal

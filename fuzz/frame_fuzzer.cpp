// libFuzzer target: arbitrary bytes as a stream of frames, fed in pieces, each payload
// read as a request and as a reply. Any crash, leak or sanitizer report is a finding;
// so is a message that decodes but does not decode again after re-encoding.
#include "wire/frame_decoder.h"
#include "wire/message_codec.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace cadernal;

namespace {

template <typename Message> void checkMessage(const std::string& payload) {
    Message message;
    std::string error;
    if (!message_codec::decode(payload, message, error))
        return;
    Message again;
    if (!message_codec::decode(message_codec::encode(message), again, error))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses the piece size, so that partial frames and headers are exercised.
    const size_t step = data[0] % 13 + 1;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    FrameDecoder decoder;
    std::string payload;
    for (size_t at = 0; at < input.size(); at += step) {
        decoder.append(input.substr(at, step));
        DecodeStatus status;
        while ((status = decoder.next(payload)) == DecodeStatus::Good) {
            checkMessage<Request>(payload);
            checkMessage<Reply>(payload);
        }
        if (status == DecodeStatus::Bad)
            break;
    }
    return 0;
}

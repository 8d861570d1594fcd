/*
 * Wraps a socket and a frame decoder. send() frames a payload and writes it whole. receive()
 * alternates between taking a buffered frame and reading more bytes, and narrows its deadline once
 * a frame has begun.
 */
#include "message_stream.h"

#include <algorithm>

namespace cadernal {

MessageStream::MessageStream(Socket socket, WireLimits limits)
    : socket_(std::move(socket)), frames_(limits) {}

MessageStream::Status MessageStream::from(Socket::Status s) {
    switch (s) {
    case Socket::Status::Ok:
        return Status::Ok;
    case Socket::Status::Closed:
        return Status::Closed;
    case Socket::Status::Timeout:
        return Status::Timeout;
    case Socket::Status::Failed:
        break;
    }
    return Status::Failed;
}

MessageStream::Status MessageStream::send(std::string_view payload, Deadline deadline) {
    return from(socket_.writeAll(FrameDecoder::encode(payload), deadline));
}

MessageStream::Status MessageStream::receive(std::string& payload, Deadline idleDeadline,
                                             std::chrono::milliseconds frameTimeout) {
    Deadline deadline = idleDeadline;
    bool begun = frames_.pending();
    // Bytes of a frame left over from an earlier call already start the frame timeout; with the
    // idle deadline 30 s away and a 5 s frame timeout, the rest must arrive within 5 s.
    if (begun)
        deadline = std::min(idleDeadline, std::chrono::steady_clock::now() + frameTimeout);
    for (;;) {
        // A frame is tried before any read, since one earlier read may have brought several
        // frames.
        switch (frames_.next(payload)) {
        case DecodeStatus::Good:
            return Status::Ok;
        case DecodeStatus::Bad:
            // The decoder stays at the refused header, so every later call also answers Oversized.
            return Status::Oversized;
        case DecodeStatus::NeedMore:
            break;
        }
        // chunk_ is reused for every read and cleared first, so only this read's bytes are
        // appended.
        chunk_.clear();
        if (const Status s = from(socket_.readSome(chunk_, deadline)); s != Status::Ok)
            return s;
        frames_.append(chunk_);
        if (!begun) {
            // A frame has started: the rest must follow within the frame timeout.
            begun = true;
            deadline = std::min(idleDeadline, std::chrono::steady_clock::now() + frameTimeout);
        }
    }
}

} // namespace cadernal

#pragma once

#include "frame_decoder.h"
#include "socket.h"

#include <chrono>
#include <string>

namespace cadernal {

// Frames over a socket, for both ends of a connection: sends one payload, or
// waits for the next one with an idle deadline for its first byte and a time
// limit for the rest once it has begun.
class MessageStream {
public:
    enum class Status : uint8_t { Ok, Closed, Timeout, Failed, Oversized };

    explicit MessageStream(Socket socket, WireLimits limits = {});

    Status send(std::string_view payload, Deadline deadline);
    Status receive(std::string& payload, Deadline idleDeadline, std::chrono::milliseconds frameTimeout);

    // The largest payload receive() accepts from now on.
    void setMaxFrame(uint32_t maxFrame) { frames_.setMaxFrame(maxFrame); }
    Socket& socket() { return socket_; }

private:
    static Status from(Socket::Status s);

    Socket socket_;       // the connection
    FrameDecoder frames_; // bytes received and not yet taken
    std::string chunk_;   // scratch for each read
};

} // namespace cadernal

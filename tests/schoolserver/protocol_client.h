#pragma once

#include "schoolserver/net/connection_credentials.h"
#include "tests/schoolserver/protocol_requests.h"
#include "wire/message_codec.h"
#include "wire/message_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace cadernal::testing {

// A client of a live school server speaking the protocol itself, so that tests send actions and
// resume tokens exactly as they travel. Opens its session (with the token, if given) at once.
class ProtocolClient {
public:
    explicit ProtocolClient(uint16_t port, const std::string& resumeToken = {}) : stream_(connect(port)) {
        Request open = Request::openSession(ConnectionCredentials::kDefaultUser,
                                            ConnectionCredentials::kDefaultPassword);
        open.resumeToken = resumeToken;
        opening_ = ask(open);
        EXPECT_EQ(opening_.kind, ReplyKind::Session) << opening_.message;
    }

    const Reply& opening() const { return opening_; }

    // Sends the request and waits for its reply.
    Reply ask(Request request) {
        send(std::move(request));
        std::string payload;
        Reply reply;
        std::string error;
        EXPECT_EQ(stream_.receive(payload, later(), std::chrono::seconds(30)), MessageStream::Status::Ok);
        EXPECT_TRUE(message_codec::decode(payload, reply, error)) << error;
        EXPECT_EQ(reply.id, next_);
        return reply;
    }
    // Sends the request without waiting for its reply.
    void send(Request request) {
        request.id = ++next_;
        ASSERT_EQ(stream_.send(message_codec::encode(request), later()), MessageStream::Status::Ok);
    }
    // The teacher's password check, as the login does; whether it passed.
    bool logIn(int teacher, const std::string& password);

private:
    static MessageStream connect(uint16_t port) {
        std::string error;
        Socket socket = Socket::connectTo("127.0.0.1", std::to_string(port), std::chrono::seconds(5), error);
        EXPECT_TRUE(socket.valid()) << error;
        return MessageStream(std::move(socket));
    }
    static Deadline later() { return std::chrono::steady_clock::now() + std::chrono::seconds(60); }

    MessageStream stream_; // the connection
    Reply opening_;        // the reply to the session opening
    uint64_t next_ = 0;    // the last request id sent
};

inline bool ProtocolClient::logIn(int teacher, const std::string& password) {
    const Reply r =
        ask(OpenRequest("Dsp_SenhaProfConsulta", {{"pIDPROFESSOR", ValueType::Integer, Value(teacher)},
                                                  {"pSENHA", ValueType::Text, Value(password)}}));
    return r.kind == ReplyKind::ResultSet && r.result.rows.size() == 1;
}

} // namespace cadernal::testing

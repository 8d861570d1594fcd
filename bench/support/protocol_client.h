#pragma once

#include "wire/message.h"
#include "wire/message_stream.h"

#include <cstdint>
#include <string>

namespace cadernal::bench {

constexpr int32_t kTeacher = 101;                  // the demo school's teacher the benchmarks log in as
constexpr const char* kTeacherPassword = "bench1"; // the teacher's, set on the database by the benchmark

// A raw client of the school server's protocol, one request and one reply at a time, connected
// from a chosen loopback address (see test::ConnectFrom).
class Client {
public:
    Client(const std::string& address, uint16_t port);

    bool connected() { return stream_.socket().valid(); }
    // The reply, or an "EBench" error when none came within 30 s.
    Reply ask(Request request);
    // Opens the session with the connection's default pair.
    bool openSession();
    // Teacher 101's password check.
    bool logIn(const char* password);
    // This year's school year of school 1, as the login opens it.
    bool openYear();
    MessageStream& stream() { return stream_; }

private:
    MessageStream stream_; // the connection
    uint64_t lastId_ = 0;  // ids of the requests sent
};

// Teacher 101's login taken once, for further sessions to resume (open.resumeToken): the password
// hash costs too much to pay on every connection a benchmark opens.
struct ResumableLogin {
    std::string token;                        // empty: the login was refused
    int32_t year = 0, turma = 0, materia = 0; // the year and the teacher's first class and subject
};

// Reads the teacher's first class from the database at `db`, then logs in over a new session of
// `client` with kTeacherPassword and asks for a resume token of the login in school 1 and that year.
ResumableLogin TakeLogin(const std::string& db, Client& client);

} // namespace cadernal::bench

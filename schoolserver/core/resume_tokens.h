#pragma once

#include "common/date_time.h"
#include "school_log.h"
#include "storage.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace cadernal {

// One session's resume token: after a lost connection, a new session opened with it goes on as the
// same teacher without the password. A token is 32 random bytes as hex text; the school keeps only
// its SHA-256 (table retomada) with the teacher, school, year and expiry. A session holds at most
// one: issuing another replaces it.
class ResumeTokens {
public:
    // `held` is where the session keeps its token's hash (empty: none), so that the session can put
    // it back when an action that changed it fails.
    ResumeTokens(Storage& storage, std::chrono::hours validity, SchoolLog log, std::string address,
                 std::string& held);

    // A new token for the teacher's login in that school and year, replacing the session's.
    std::string issue(int32_t teacher, int32_t school, int32_t year);
    // Revokes the session's token; whether there was one to revoke.
    bool revoke();
    // Whether the token is valid (known, unexpired, not revoked) and `grant` accepts its teacher
    // (the session's binding); it then becomes the session's. Both outcomes are logged, never the
    // token.
    bool redeem(const std::string& token, const std::function<bool(int32_t teacher)>& grant);

private:
    void record(const std::string& line) const;

    Storage& storage_;            // the session's connection
    std::chrono::hours validity_; // from issue to expiry
    SchoolLog log_;               // the school's record of logins
    std::string address_;         // the client's network address
    std::string& held_;           // the hash of the session's token
};

namespace resume_tokens {

// Revokes every token of the teacher (a change of password, the administrator's command); answers
// how many.
int64_t RevokeAll(Storage& storage, int32_t teacher);
// Forgets the tokens expired by `now`.
int64_t ForgetExpired(Storage& storage, DateTime now);

} // namespace resume_tokens

} // namespace cadernal

#pragma once

#include "login_throttle.h"
#include "password_hasher.h"
#include "school_log.h"
#include "storage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace cadernal {

// One session's checks of teachers' passwords: the login's and the teacher's own change of
// password. Each attempt counts in the school's throttle against its (teacher, client address)
// pair before its slow hash runs, and lands in the school's log, never with the password.
class PasswordCheck {
public:
    PasswordCheck(Storage& storage, std::shared_ptr<const PasswordHasher> hasher,
                  std::shared_ptr<LoginThrottle> throttle, SchoolLog log, std::string address);

    // Whether the password is the teacher's and `grant` (run only on a match: what the check
    // gives, such as the login's binding) succeeds. A locked pair answers false without looking at
    // the password. `what` names the attempt in the log ("login").
    bool passes(int32_t teacher, const std::string& password, const std::string& what,
                const std::function<bool()>& grant = {});
    // Replaces the teacher's password once `current` passes; a wrong one raises ServerError
    // "EAccessError", a new one the login could never take "EUpdateError".
    void change(int32_t teacher, const std::string& current, const std::string& next);

private:
    void record(const std::string& line) const;

    Storage& storage_;                             // the session's connection
    std::shared_ptr<const PasswordHasher> hasher_; // checks and makes the stored hashes
    std::shared_ptr<LoginThrottle> throttle_;      // the school's count of wrong passwords
    SchoolLog log_;                                // the school's record of logins and refusals
    std::string address_;                          // the client's network address
};

} // namespace cadernal

#pragma once

#include "login_throttle.h"
#include "password_hasher.h"
#include "school_log.h"
#include "storage.h"

#include "dataset/provider.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cadernal {

// A teacher's change of password as the client asks for it.
struct PasswordChange {
    std::string current;
    std::string next;
};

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
    // "EAccessError", a new one the login could never take "EUpdateError". The slow work runs
    // before the store's transaction, or earlier still when prepare() did it for this change.
    void change(int32_t teacher, const std::string& current, const std::string& next);
    // Does the slow work of the changes an action will ask for, in order, before its transaction
    // takes the write lock: each current password checked (and counted) against what the change
    // before it leaves, each new one hashed. Stops at the first refused one, which change() raises
    // when its step comes; change() then only stores.
    void prepare(int32_t teacher, const std::vector<PasswordChange>& changes);
    // Forgets what prepare() did that change() did not take (the action has ended).
    void forgetPrepared() { prepared_.clear(); }

private:
    // A change whose slow work is done.
    struct Prepared {
        int32_t teacher = 0;
        PasswordChange asked;
        std::string checked;                // the stored hash the current password matched
        std::string hashed;                 // the new password's hash
        std::optional<ServerError> refusal; // set when refused: raised in place of storing
    };

    // Checks `password` against `stored`, counted in the throttle and logged.
    bool admits(int32_t teacher, const std::string& stored, const std::string& password,
                const std::string& what, const std::function<bool()>& grant);
    Prepared prepareOne(int32_t teacher, const PasswordChange& asked, const std::string& stored);
    // The next prepared change when it is this one; none otherwise.
    std::optional<Prepared> takePrepared(int32_t teacher, const PasswordChange& asked);
    void record(const std::string& line) const;
    // The teacher and the client's address, as the log names an attempt.
    std::string who(int32_t teacher) const;

    Storage& storage_;                             // the session's connection
    std::shared_ptr<const PasswordHasher> hasher_; // checks and makes the stored hashes
    std::shared_ptr<LoginThrottle> throttle_;      // the school's count of wrong passwords
    SchoolLog log_;                                // the school's record of logins and refusals
    std::string address_;                          // the client's network address
    std::deque<Prepared> prepared_;                // the running action's changes, in step order
};

} // namespace cadernal

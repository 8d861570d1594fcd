#pragma once

#include "housekeeping.h"
#include "login_throttle.h"
#include "password_hasher.h"
#include "school_log.h"
#include "schoolserver/session_service.h"
#include "storage_location.h"
#include "write_group.h"

#include <chrono>
#include <memory>
#include <string>

namespace cadernal {

// How a school protects its logins and where it reports them.
struct SchoolOptions {
    PasswordCost passwordCost = PasswordCost::Interactive; // of every hash the school makes
    unsigned parallelHashes = 0;                           // password hashes at once (0: one per core)
    ThrottlePolicy throttle;                               // locks after repeated wrong passwords
    SchoolLog log;                                         // failed logins, locks, database failures
    std::chrono::hours resumeValidity{12};                 // of a resume token, from its issue
    BeforeHashing beforeHashing;                           // tests: runs before each password hash
    GroupCommit groupCommit;                               // how the sessions' writes share a commit
};

// The school server's data: one per server process, shared by every session.
// Thread-safe: each session and each maintenance task works on its own database connection.
class School {
public:
    // Opens the database (a SQLite file, created when missing, or a PostgreSQL URI, see
    // StorageLocation) and brings its schema to the current version, then hashes any password
    // still stored in clear. Raises ServerError ("EDatabaseError") when the database cannot be
    // used; every session opens the same one, so an in-memory or temporary SQLite database
    // (":memory:", "") is refused.
    static std::unique_ptr<School> open(const std::string& location, SchoolOptions options = {});
    ~School();
    School(const School&) = delete;
    School& operator=(const School&) = delete;

    // Replaces the stored content by the deterministic demo school of today's date.
    void initDemo();
    // A new client session with its own database connection for reads; its write transactions
    // join the school's write group (WriteGroup). Used by one thread at a time.
    // It serves only the login until a teacher's password check passes. `address` is the
    // client's network address: wrong passwords lock a teacher's login from that address only.
    // `label` starts each line the session logs (the server's session number and client); the
    // teacher follows it once the session has logged in.
    std::unique_ptr<SessionService> newSession(const std::string& address = {},
                                               const std::string& label = {});
    // The administrator's way to give a person a new password (ServerError when refused); the
    // person's resume tokens are revoked with the old one.
    void setPassword(int32_t person, const std::string& password);
    // The administrator's way to let a teacher log in again when the single-login stamp still says
    // logged in elsewhere: clears the stamp and revokes the teacher's resume tokens; answers how
    // many were revoked. ServerError "ENotFound" for a person who is no teacher.
    int64_t clearStamp(int32_t teacher);
    // Copies the database, online and as one committed state, to `path` (see SqliteStorage::backupTo);
    // a PostgreSQL database is refused ("ENotSupported", the message names pg_dump).
    void backup(const std::string& path);
    // Hashes every password still stored in clear; answers how many.
    int hashClearPasswords();
    // How many sessions' writes wait for their turn in the write group now.
    size_t writersWaiting() { return writes_->waiting(); }
    // The write turns taken so far and their time in all.
    WriteGroup::TurnTimes writeTurns() const { return writes_->turnTimes(); }

private:
    School(std::string location, SchoolOptions options);
    // A connection whose write transactions join the write group: every write of the school after
    // its open (the migration and the expired rows' cleanup run before it) goes this one way.
    std::unique_ptr<Storage> writer();

    StorageLocation location_;                     // the database every connection of this school opens
    std::shared_ptr<const PasswordHasher> hasher_; // makes the stored hashes
    std::shared_ptr<LoginThrottle> throttle_;      // wrong passwords, shared by every session
    std::shared_ptr<ForgetSchedule> forgetting_;   // when sessions forget expired rows next
    SchoolLog log_;                                // the administrator's record
    std::chrono::hours resumeValidity_;            // of every resume token issued
    std::shared_ptr<WriteGroup> writes_;           // the sessions' write transactions, committed in groups
};

} // namespace cadernal

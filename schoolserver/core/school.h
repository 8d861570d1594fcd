#pragma once

#include "schoolserver/session_service.h"

#include <memory>
#include <string>

namespace cadernal {

// The school server's data: one per server process, shared by every session.
// Thread-safe: each session and each maintenance task works on its own database connection.
class School {
public:
    // Opens (creating when missing) the database file and brings its schema to the current
    // version. Raises ServerError ("EDatabaseError") when the file cannot be used; every session
    // opens the same file, so an in-memory or temporary database (":memory:", "") is refused.
    static std::unique_ptr<School> open(const std::string& dbPath);
    ~School();
    School(const School&) = delete;
    School& operator=(const School&) = delete;

    // Replaces the stored content by the deterministic demo school of today's date.
    void initDemo();
    // A new client session with its own database connection; used by one thread at a time.
    std::unique_ptr<SessionService> newSession();

private:
    explicit School(std::string dbPath);

    std::string dbPath_; // the database every connection of this school opens
};

} // namespace cadernal

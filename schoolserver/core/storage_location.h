#pragma once

#include "storage.h"

#include <memory>
#include <string>

namespace cadernal {

// Where a school's database lives: a PostgreSQL connection URI ("postgresql://..." or
// "postgres://...") or else the path of a SQLite file.
class StorageLocation {
public:
    explicit StorageLocation(std::string location) : location_(std::move(location)) {}

    bool isPostgres() const;
    // A new connection to the database.
    std::unique_ptr<Storage> open() const;
    // The location for a log line: a URI's password hidden.
    std::string shown() const;
    const std::string& text() const { return location_; }

private:
    std::string location_; // as the administrator gave it
};

} // namespace cadernal

/*
 * Picks the backend from the location's text: a PostgreSQL URI scheme opens PgStorage, and
 * anything else opens a SQLite file.
 */
#include "storage_location.h"

#include "pg_storage.h"
#include "sqlite_storage.h"

#include <regex>

namespace cadernal {

bool StorageLocation::isPostgres() const {
    // Here rfind can match only at position 0, so this is a prefix test.
    return location_.rfind("postgresql://", 0) == 0 || location_.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Storage> StorageLocation::open() const {
    if (isPostgres())
        return PgStorage::open(location_);
    return SqliteStorage::open(location_);
}

std::string StorageLocation::shown() const {
    if (!isPostgres())
        return location_;
    // "user:secret@" in the authority and "password=secret" among the query's options.
    static const std::regex userPassword("^(postgres(ql)?://[^:/@?]*):[^@/?]*@");
    static const std::regex option("([?&]password=)[^&]*");
    return std::regex_replace(std::regex_replace(location_, userPassword, "$1:***@"), option, "$1***");
}

} // namespace cadernal

#pragma once

#include "school_log.h"
#include "storage.h"

#include <span>
#include <string>

namespace cadernal::schema {

// A unique key of a record table and, among rows an older server stored twice, which one stays.
struct UniqueKey {
    std::string table;
    std::string columns;   // the key's columns, expressions allowed (date(DATAAULA))
    std::string keptFirst; // ORDER BY that puts the kept row first
    std::string rule;      // the same in words, for the log
};

// Merges the rows stored more than once under each key, keeping one, reports each table that had
// any to `log` as schema version `version`'s repair, then creates the key (index <table>_chave).
void CreateUniqueKeys(Storage& storage, const SchoolLog& log, int version, std::span<const UniqueKey> keys);

} // namespace cadernal::schema

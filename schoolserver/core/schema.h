#pragma once

#include "school_log.h"
#include "storage.h"

namespace cadernal {

// The schema version this build works with.
int SchemaLatestVersion();
// The version stored in the database (0 for an empty one).
int SchemaVersion(Storage& storage);
// Applies the migrations the database has not seen yet, each in its own transaction;
// running it again on a migrated database changes nothing. What a migration had to repair in
// the stored rows (duplicates merged into one) is written to `log`, a line per table.
void MigrateSchema(Storage& storage, const SchoolLog& log = {});

} // namespace cadernal

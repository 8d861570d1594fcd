/*
 * Brings the database schema to the latest version by running numbered migrations in order, with
 * the current version held in the single row of `schema_version`. For each version,
 * `MigrateSchema` opens a transaction, reads the version again, runs the migration, stores the new
 * number and commits. Only then does it write the lines the migration produced to the log. The
 * latest version equals the number of migrations, and a database recorded as newer than that is
 * refused.
 */
#include "schema.h"

#include "schema_v1.sql.h"
#include "schema_v2_keys.h"
#include "schema_v3_sessions.sql.h"
#include "schema_v4_grade_keys.h"
#include "schema_v5_lesson_key.sql.h"
#include "transaction.h"

#include <array>
#include <string>
#include <vector>

namespace cadernal {

namespace {

using Migration = void (*)(Storage& storage, const SchoolLog& log);

// Migration n brings the schema from version n - 1 to n; never edit one that has shipped.
const std::array<Migration, 5> kMigrations = {
    [](Storage& storage, const SchoolLog&) { storage.executeScript(schema::kVersion1); },
    schema::AddUniqueKeys,
    [](Storage& storage, const SchoolLog&) { storage.executeScript(schema::kVersion3); },
    schema::AddGradeKeys,
    [](Storage& storage, const SchoolLog&) { storage.executeScript(schema::kVersion5); },
};

void EnsureVersionTable(Storage& storage) {
    Transaction tx(storage);
    storage.execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    // Seeds version 0 only when the table is empty, so repeated calls never add a second row.
    storage.execute(
        "INSERT INTO schema_version (version) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM schema_version)");
    tx.commit();
}

} // namespace

int SchemaLatestVersion() {
    return static_cast<int>(kMigrations.size());
}

int SchemaVersion(Storage& storage) {
    const QueryResult r = storage.query("SELECT version FROM schema_version");
    // A table with no rows reads as version 0.
    return r.rows.empty() ? 0 : r.rows.front().front().asInteger();
}

void MigrateSchema(Storage& storage, const SchoolLog& log) {
    EnsureVersionTable(storage);
    // A database at version 3 with five migrations skips versions 1 to 3 and runs 4 and 5, each
    // committed on its own; a failure in 5 leaves it at version 4.
    for (int version = 1; version <= SchemaLatestVersion(); ++version) {
        Transaction tx(storage);
        // Read inside the write transaction: another process may have migrated meanwhile.
        if (SchemaVersion(storage) >= version)
            continue;
        // Logged once committed: a migration rolled back has repaired nothing.
        std::vector<std::string> repaired;
        kMigrations[static_cast<size_t>(version - 1)](
            storage, [&](const std::string& line) { repaired.push_back(line); });
        storage.execute("UPDATE schema_version SET version = :version", {{"version", Value(version)}});
        tx.commit();
        for (const std::string& line : repaired)
            if (log)
                log(line);
    }
    // Checked after the loop: a database at version 7 skips every migration and then throws.
    if (SchemaVersion(storage) > SchemaLatestVersion())
        throw StorageError(0, "O banco de dados foi criado por uma versão mais nova do servidor (esquema " +
                                  std::to_string(SchemaVersion(storage)) + ").");
}

} // namespace cadernal

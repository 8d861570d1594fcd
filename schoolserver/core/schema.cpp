#include "schema.h"

#include "schema_v1.sql.h"
#include "transaction.h"

#include <array>

namespace cadernal {

namespace {

// Migration n brings the schema from version n - 1 to n; never edit one that has shipped.
const std::array<const char*, 1> kMigrations = {schema::kVersion1};

void EnsureVersionTable(Storage& storage) {
    Transaction tx(storage);
    storage.execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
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
    return r.rows.empty() ? 0 : r.rows.front().front().asInteger();
}

void MigrateSchema(Storage& storage) {
    EnsureVersionTable(storage);
    for (int version = 1; version <= SchemaLatestVersion(); ++version) {
        Transaction tx(storage);
        // Read inside the write transaction: another process may have migrated meanwhile.
        if (SchemaVersion(storage) >= version)
            continue;
        storage.executeScript(kMigrations[static_cast<size_t>(version - 1)]);
        storage.execute("UPDATE schema_version SET version = :version", {{"version", Value(version)}});
        tx.commit();
    }
    if (SchemaVersion(storage) > SchemaLatestVersion())
        throw StorageError(0, "O banco de dados foi criado por uma versão mais nova do servidor (esquema " +
                                  std::to_string(SchemaVersion(storage)) + ").");
}

} // namespace cadernal

/*
 * Before each unique index is built, all but one row under each repeated key are deleted, and
 * every table that had repeats is logged. The SQL is pasted together from UniqueKey's texts.
 */
#include "unique_keys.h"

namespace cadernal::schema {

namespace {

// What merging one table did: keys stored more than once, rows removed.
struct Merged {
    int64_t keys = 0;
    int64_t removed = 0;
};

Merged MergeDuplicates(Storage& storage, const UniqueKey& key) {
    Merged merged;
    // This counts key values held by more than one row, not the rows themselves: three rows under
    // one key give 1.
    merged.keys = storage
                      .query("SELECT COUNT(*) FROM (SELECT 1 FROM " + key.table + " GROUP BY " + key.columns +
                             " HAVING COUNT(*) > 1) AS repeated")
                      .rows.front()
                      .front()
                      .asInteger();
    // ROW_NUMBER numbers each key's rows in keptFirst order, and rows past the first are deleted
    // by ID. With three rows under one key, removed is 2.
    if (merged.keys > 0)
        merged.removed =
            storage.execute("DELETE FROM " + key.table + " WHERE ID IN (SELECT ID FROM (SELECT ID, " +
                            "ROW_NUMBER() OVER (PARTITION BY " + key.columns + " ORDER BY " + key.keptFirst +
                            ") AS n FROM " + key.table + ") AS numbered WHERE n > 1)");
    return merged;
}

} // namespace

void CreateUniqueKeys(Storage& storage, const SchoolLog& log, int version, std::span<const UniqueKey> keys) {
    for (const UniqueKey& key : keys) {
        const Merged merged = MergeDuplicates(storage, key);
        if (merged.keys > 0 && log)
            log("esquema " + std::to_string(version) + ": " + key.table + ": " +
                std::to_string(merged.removed) + " registro(s) repetido(s) removido(s) em " +
                std::to_string(merged.keys) + " chave(s); ficou " + key.rule + ".");
        storage.execute("CREATE UNIQUE INDEX " + key.table + "_chave ON " + key.table + " (" + key.columns +
                        ")");
    }
}

} // namespace cadernal::schema

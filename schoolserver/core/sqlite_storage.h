#pragma once

#include "storage.h"

#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace cadernal {

// The SQLite backend: one connection in WAL mode with full synchronous writes and a busy
// timeout, statements prepared once per connection and reused. A write transaction is
// BEGIN IMMEDIATE, a read one a deferred BEGIN; nested ones are savepoints.
class SqliteStorage : public Storage {
public:
    // Opens (creating when missing) the file; raises StorageError when it cannot be used.
    static std::unique_ptr<SqliteStorage> open(const std::string& path);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    int64_t execute(std::string_view sql, const NamedValues& params = {}) override;
    QueryResult query(std::string_view sql, const NamedValues& params = {}) override;
    void executeScript(std::string_view sql) override;
    void begin(TransactionKind kind) override;
    void commit() override;
    void rollback() noexcept override;

    // Copies the database as one committed state, while other connections go on writing, into a
    // new file at `path`, replacing it only once the copy is whole: a failed backup never leaves
    // a partial file under that name nor spoils an earlier backup. Raises StorageError.
    void backupTo(const std::string& path);

private:
    explicit SqliteStorage(sqlite3* db) : db_(db) {}
    // Raises StorageError for every result code other than OK, ROW and DONE.
    void check(int rc) const;
    sqlite3_stmt* prepared(std::string_view sql);
    void finalizeAll() noexcept;
    void bind(sqlite3_stmt* stmt, const NamedValues& params);
    // Raises when SQLite has undone the open transaction by itself (a full disk, an I/O error):
    // what follows must not run outside it, one statement at a time.
    void requireOpenTransaction() const;
    // The name of the savepoint of a nested transaction at that level (1 for the first nested).
    static std::string savepoint(int level);

    sqlite3* db_;                                               // the connection
    std::unordered_map<std::string, sqlite3_stmt*> statements_; // prepared once, by SQL text
    int depth_ = 0;                                             // transactions open, the outer one included
    TransactionKind outer_ = TransactionKind::Write;            // the outer transaction's kind
};

} // namespace cadernal

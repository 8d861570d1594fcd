#pragma once

#include "storage.h"
#include "wal_checkpointer.h"
#include "wal_syncer.h"
#include "writer_queue.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace cadernal {

// The SQLite backend: one connection in WAL mode, synced at every commit (FULL), with a busy
// timeout, statements prepared once per connection and reused. A write transaction waits for its
// turn among this process's writers of the file (WriterQueue) and is then BEGIN IMMEDIATE, a read
// one a deferred BEGIN that waits for nobody; nested ones are savepoints.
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
    uint64_t commitBeforeSync() override;
    void awaitSync(uint64_t ticket) override;

    // Copies the database as one committed state, while other connections go on writing, into a
    // new file at `path`, replacing it only once the copy is whole: a failed backup never leaves
    // a partial file under that name nor spoils an earlier backup. Raises StorageError.
    void backupTo(const std::string& path);
    // Copies the WAL into the database on a thread and connection of its own instead of after this
    // connection's commits: for the connection that makes the process's writes, whose next
    // transaction must not wait for it.
    void checkpointInBackground(const std::string& path);
    // Lets this connection's commits write their WAL frames without syncing them
    // (synchronous=NORMAL) and syncs the WAL of the file at `path` on a thread of its own
    // instead: commitBeforeSync answers the sync's ticket. For the connection that makes the
    // process's writes, whose next transaction runs while the last one's sync does.
    void syncInBackground(const std::string& path, SyncFile sync);

private:
    SqliteStorage(sqlite3* db, std::shared_ptr<WriterQueue> writers)
        : db_(db), writers_(std::move(writers)) {}
    // Raises StorageError for every result code other than OK, ROW and DONE.
    void check(int rc) const;
    // A statement prepared on this connection and its placeholders' names (without the colon), by
    // number less one: SQLite finds a number's name by a scan, costly for statements of many rows.
    struct Prepared {
        sqlite3_stmt* stmt;
        std::vector<std::string> params;
    };

    const Prepared& prepared(std::string_view sql);
    void finalizeAll() noexcept;
    void bind(const Prepared& statement, const NamedValues& params);
    // Raises when SQLite has undone the open transaction by itself (a full disk, an I/O error):
    // what follows must not run outside it, one statement at a time.
    void requireOpenTransaction() const;
    // Ends the outer write transaction's turn among the file's writers, then checkpoints when due.
    void leaveWriters() noexcept;
    // Copies the WAL into the database when the last commit left it long.
    void checkpointWhenDue() noexcept;
    // The name of the savepoint of a nested transaction at that level (1 for the first nested).
    static std::string savepoint(int level);

    sqlite3* db_;                          // the connection
    std::shared_ptr<WriterQueue> writers_; // the file's writers in this process; none in memory
    std::unordered_map<std::string, Prepared> statements_; // prepared once, by SQL text
    std::unique_ptr<WalCheckpointer> checkpointer_; // checkpoints for this connection; none: it does them
    std::unique_ptr<WalSyncer> syncer_;             // syncs this connection's commits; none: each COMMIT does
    int walPages_ = 0; // the WAL's length in pages after this connection's last commit
    int depth_ = 0;    // transactions open, the outer one included
    TransactionKind outer_ = TransactionKind::Write; // the outer transaction's kind
};

} // namespace cadernal

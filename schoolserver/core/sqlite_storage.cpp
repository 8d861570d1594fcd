#include "sqlite_storage.h"

#include "param_index.h"
#include "storage_message.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>

namespace cadernal {

namespace {

// The WAL's size, in pages, past which the connection that wrote copies it into the database
// (SQLite's own default for its automatic checkpoint).
const int kCheckpointPages = 1000;
// How long a write waits for the writers before it, here and in other processes, before it is
// refused as busy: as long as on PostgreSQL.
const std::chrono::milliseconds kWriteWait(30'000);
// Statements kept prepared per connection; past this the cache starts over, so deltas with
// ever new field lists cannot make a session grow without end.
const size_t kMaxCachedStatements = 128;

// Resets a statement taken from the cache when its use ends, however it ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* stmt_; // the cached statement in use
};

Value ColumnValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return Value(static_cast<double>(v));
        return Value(static_cast<int32_t>(v));
    }
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
        return Value(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                 static_cast<size_t>(sqlite3_column_bytes(stmt, column))));
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return Value::blob(
            std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column))));
    }
    default:
        return Value();
    }
}

} // namespace

std::unique_ptr<SqliteStorage> SqliteStorage::open(const std::string& path) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string detail = db ? sqlite3_errmsg(db) : "sem memória";
        sqlite3_close(db);
        throw StorageError(rc, StorageMessage(rc), detail);
    }
    // A database in memory is this connection's alone: it has no other writers to wait for.
    const bool inMemory = path.empty() || path == ":memory:";
    std::unique_ptr<SqliteStorage> storage(new SqliteStorage(db, inMemory ? nullptr : WriterQueue::of(path)));
    // Extended codes tell a duplicate key from a missing reference in the client's message.
    storage->check(sqlite3_extended_result_codes(db, 1));
    storage->check(sqlite3_busy_timeout(db, static_cast<int>(kWriteWait.count())));
    // A small page cache per connection: many sessions share the operating system's file cache.
    // Every commit is synced to the disk before the client hears of it: an acknowledged mark outlives
    // a power cut, not only a killed server.
    storage->executeScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON; "
                           "PRAGMA cache_size=-512;");
    // The checkpoint runs after the writer's turn, not inside it (SQLite's automatic one would run
    // in the COMMIT, with every other writer of the process waiting behind its disk syncs).
    sqlite3_wal_hook(
        db,
        [](void* self, sqlite3*, const char*, int pages) {
            static_cast<SqliteStorage*>(self)->walPages_ = pages;
            return SQLITE_OK;
        },
        storage.get());
    return storage;
}

void SqliteStorage::backupTo(const std::string& path) {
    const std::string partial = path + ".parcial";
    std::error_code ignored;
    std::filesystem::remove(partial, ignored); // left by a backup that died
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(partial.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        // One step copies every page under one read transaction: a single committed state.
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
        if (backup) {
            sqlite3_backup_step(backup, -1);
            rc = sqlite3_backup_finish(backup);
        } else {
            rc = sqlite3_errcode(copy);
        }
    }
    std::string detail = copy ? sqlite3_errmsg(copy) : "sem memória";
    sqlite3_close(copy);
    if (rc == SQLITE_OK) {
        std::error_code renamed;
        std::filesystem::rename(partial, path, renamed);
        if (!renamed)
            return;
        rc = SQLITE_CANTOPEN;
        detail = renamed.message();
    }
    std::filesystem::remove(partial, ignored);
    throw StorageError(rc, StorageMessage(rc), detail);
}

void SqliteStorage::checkpointInBackground(const std::string& path) {
    checkpointer_ = std::make_unique<WalCheckpointer>(path);
}

void SqliteStorage::syncInBackground(const std::string& path, SyncFile sync) {
    // SQLite still syncs the WAL before a checkpoint copies it and the database after, so a
    // checkpoint never makes durable what the WAL had not.
    executeScript("PRAGMA synchronous=NORMAL;");
    syncer_ = std::make_unique<WalSyncer>(path, std::move(sync));
}

uint64_t SqliteStorage::commitBeforeSync() {
    const bool outer = depth_ == 1;
    commit();
    // The ticket is taken once the COMMIT returned: the sync it waits for covers its frames.
    return outer && syncer_ ? syncer_->request() : 0;
}

void SqliteStorage::awaitSync(uint64_t ticket) {
    if (ticket != 0 && syncer_)
        syncer_->wait(ticket);
}

SqliteStorage::~SqliteStorage() {
    if (depth_ > 0 && outer_ == TransactionKind::Write)
        leaveWriters();
    finalizeAll();
    sqlite3_close(db_);
}

void SqliteStorage::finalizeAll() noexcept {
    for (auto& [sql, statement] : statements_)
        sqlite3_finalize(statement.stmt);
    statements_.clear();
}

void SqliteStorage::check(int rc) const {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return;
    throw StorageError(rc, StorageMessage(rc), sqlite3_errmsg(db_));
}

const SqliteStorage::Prepared& SqliteStorage::prepared(std::string_view sql) {
    const std::string key(sql);
    if (auto it = statements_.find(key); it != statements_.end())
        return it->second;
    if (statements_.size() >= kMaxCachedStatements)
        finalizeAll();
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                             nullptr));
    Prepared statement{stmt, {}};
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        const char* placeholder = sqlite3_bind_parameter_name(stmt, i);
        statement.params.emplace_back(placeholder ? placeholder + 1 : "");
    }
    return statements_.emplace(key, std::move(statement)).first->second;
}

void SqliteStorage::bind(const Prepared& statement, const NamedValues& params) {
    sqlite3_stmt* stmt = statement.stmt;
    const ParamIndex given(statement.params, params);
    for (int i = 1; i <= static_cast<int>(statement.params.size()); ++i) {
        const Value* value = given.find(static_cast<size_t>(i - 1));
        // Every placeholder must be given: a missing value is a fault in the statement's caller.
        if (!value)
            throw StorageError(SQLITE_MISUSE, "Parâmetro :" + statement.params[static_cast<size_t>(i - 1)] +
                                                  " sem valor na consulta.");
        switch (value->type()) {
        case ValueType::Null:
            check(sqlite3_bind_null(stmt, i));
            break;
        case ValueType::Integer:
        case ValueType::Boolean:
            check(sqlite3_bind_int64(stmt, i, value->asInteger()));
            break;
        case ValueType::Float:
        case ValueType::Currency:
            check(sqlite3_bind_double(stmt, i, value->asFloat()));
            break;
        case ValueType::Date:
        case ValueType::DateTime:
        case ValueType::Time: {
            const std::string iso = value->asDateTime().isoText();
            check(sqlite3_bind_text(stmt, i, iso.c_str(), static_cast<int>(iso.size()), SQLITE_TRANSIENT));
            break;
        }
        case ValueType::Blob: {
            const std::string bytes = value->asString();
            check(sqlite3_bind_blob(stmt, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
            break;
        }
        case ValueType::Text:
        case ValueType::Memo: {
            const std::string text = value->asString();
            check(sqlite3_bind_text(stmt, i, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
            break;
        }
        }
    }
}

void SqliteStorage::requireOpenTransaction() const {
    if (depth_ > 0 && sqlite3_get_autocommit(db_))
        throw StorageError(SQLITE_ABORT, StorageMessage(SQLITE_ABORT),
                           "a transação em curso foi desfeita pelo banco de dados");
}

int64_t SqliteStorage::execute(std::string_view sql, const NamedValues& params) {
    requireOpenTransaction();
    const Prepared& statement = prepared(sql);
    sqlite3_stmt* stmt = statement.stmt;
    StatementUse use(stmt);
    bind(statement, params);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    check(rc);
    const int64_t changed = sqlite3_changes64(db_);
    if (depth_ == 0)
        checkpointWhenDue(); // a write of its own, outside a transaction
    return changed;
}

void SqliteStorage::checkpointWhenDue() noexcept {
    if (walPages_ < kCheckpointPages)
        return;
    walPages_ = 0;
    if (checkpointer_) {
        checkpointer_->request();
        return;
    }
    // Passive: copies what no reader still needs and waits for nobody; another connection's
    // checkpoint running at the time makes this one a no-op.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

QueryResult SqliteStorage::query(std::string_view sql, const NamedValues& params) {
    requireOpenTransaction();
    const Prepared& statement = prepared(sql);
    sqlite3_stmt* stmt = statement.stmt;
    StatementUse use(stmt);
    bind(statement, params);
    QueryResult result;
    const int columns = sqlite3_column_count(stmt);
    for (int c = 0; c < columns; ++c)
        result.columns.emplace_back(sqlite3_column_name(stmt, c));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Row row;
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(ColumnValue(stmt, c));
        result.rows.push_back(std::move(row));
    }
    check(rc);
    return result;
}

void SqliteStorage::executeScript(std::string_view sql) {
    const std::string text(sql);
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const std::string detail = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw StorageError(rc, StorageMessage(rc), detail);
    }
}

std::string SqliteStorage::savepoint(int level) {
    return "nested_" + std::to_string(level);
}

void SqliteStorage::begin(TransactionKind kind) {
    if (depth_ == 0) {
        if (kind == TransactionKind::Write && writers_ && !writers_->enter(kWriteWait))
            throw StorageError(SQLITE_BUSY, StorageMessage(SQLITE_BUSY),
                               "a vez de gravar não chegou em " + std::to_string(kWriteWait.count() / 1000) +
                                   " s");
        try {
            execute(kind == TransactionKind::Write ? "BEGIN IMMEDIATE" : "BEGIN");
        } catch (...) {
            if (kind == TransactionKind::Write && writers_)
                writers_->leave();
            throw;
        }
        outer_ = kind;
    } else {
        // A write would take the lock half way through, where waiting for it can fail.
        if (kind == TransactionKind::Write && outer_ == TransactionKind::Read)
            throw std::logic_error("a write transaction was begun inside a read transaction");
        execute("SAVEPOINT " + savepoint(depth_));
    }
    ++depth_;
}

void SqliteStorage::commit() {
    if (depth_ == 0)
        throw std::logic_error("commit without a transaction");
    // The level stays counted until it is done: a failed commit is rolled back by its owner.
    execute(depth_ == 1 ? std::string("COMMIT") : "RELEASE " + savepoint(depth_ - 1));
    if (--depth_ == 0 && outer_ == TransactionKind::Write)
        leaveWriters();
}

void SqliteStorage::leaveWriters() noexcept {
    if (writers_)
        writers_->leave();
    checkpointWhenDue();
}

void SqliteStorage::rollback() noexcept {
    if (depth_ == 0)
        return;
    --depth_;
    // Nothing to undo when a failed statement already ended the whole transaction.
    if (!sqlite3_get_autocommit(db_)) {
        const std::string undo = depth_ == 0
                                     ? std::string("ROLLBACK")
                                     : "ROLLBACK TO " + savepoint(depth_) + "; RELEASE " + savepoint(depth_);
        sqlite3_exec(db_, undo.c_str(), nullptr, nullptr, nullptr);
    }
    if (depth_ == 0 && outer_ == TransactionKind::Write)
        leaveWriters();
}

} // namespace cadernal

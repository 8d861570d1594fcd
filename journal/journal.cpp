/*
 * Keeps saves waiting for the server in a local SQLite file, so they survive a restart. keep
 * stores a save in pendente, and records in novo each placeholder its request inserts. When the
 * server stores the save, stored writes the keys it gave, removes the save, and refuses every
 * waiting save that names one of its placeholders left without a key. discard does the same for a
 * save dropped unstored. key and knows answer for a placeholder, and novo is emptied once no save
 * waits.
 */
#include "journal/journal.h"

#include "common/date_time.h"
#include "server/placeholders.h"
#include "wire/message_codec.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace cadernal {

namespace {

// A prepared statement, finalized when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        // If prepare fails, ok_ stays false and stmt_ stays null; sqlite3_finalize accepts a null
        // statement, so the destructor needs no check.
        ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return ok_; }
    void bind(int i, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may go away before step
        // runs.
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bindBlob(int i, const std::string& bytes) {
        sqlite3_bind_blob(stmt_, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, int64_t value) { sqlite3_bind_int64(stmt_, i, value); }
    bool isNull(int i) const { return sqlite3_column_type(stmt_, i) == SQLITE_NULL; }
    int step() { return sqlite3_step(stmt_); }
    int64_t integer(int i) const { return sqlite3_column_int64(stmt_, i); }
    std::string text(int i) const {
        // The column is read as a blob, so embedded zero bytes survive in both TEXT and BLOB
        // columns; NULL or empty gives an empty string.
        const void* bytes = sqlite3_column_blob(stmt_, i);
        return bytes ? std::string(static_cast<const char*>(bytes), sqlite3_column_bytes(stmt_, i))
                     : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

// action_id is UNIQUE, so keeping the same action twice fails the insert and rolls back the whole
// keep. recusada holds 0 or 1 and maps to Estado.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS pendente ("
                                " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                                " action_id TEXT NOT NULL UNIQUE,"
                                " request BLOB NOT NULL,"
                                " descricao TEXT NOT NULL,"
                                " escopo TEXT NOT NULL,"
                                " criado TEXT NOT NULL,"
                                " recusada INTEGER NOT NULL DEFAULT 0,"
                                " motivo TEXT NOT NULL DEFAULT '')";

// The new rows the kept saves insert: the save (seq) that inserts each placeholder and, once the
// server stored that save, the key it gave the row.
constexpr const char* kNewRows = "CREATE TABLE IF NOT EXISTS novo ("
                                 " placeholder INTEGER PRIMARY KEY,"
                                 " seq INTEGER NOT NULL,"
                                 " chave INTEGER)";

// The request's steps, decoded; none when it cannot be (the sender refuses it as damaged).
std::vector<Request> Steps(const std::string& request) {
    Request action;
    std::string erro;
    // A request that cannot be decoded yields no steps, so it inserts and names no placeholders
    // here.
    return message_codec::decode(request, action, erro) ? action.steps : std::vector<Request>{};
}

} // namespace

// Writes of one call made all or nothing: rolled back unless committed.
class Journal::Transaction {
public:
    // BEGIN IMMEDIATE takes the write lock at once, waiting up to the busy timeout, so no other
    // connection writes between this call's reads and writes.
    explicit Transaction(const Journal& journal) : journal_(journal) { journal_.exec("BEGIN IMMEDIATE"); }
    ~Transaction() {
        // A destructor must not throw, so this goes straight to sqlite3_exec and ignores the
        // result instead of using exec.
        if (!committed_)
            sqlite3_exec(journal_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        journal_.exec("COMMIT");
        committed_ = true;
    }

private:
    const Journal& journal_;
    bool committed_ = false;
};

Journal::Journal(std::string path) : path_(std::move(path)) {
    // Made for its user alone before SQLite opens it; SQLite gives its side files (-wal, -shm) the same mode.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error("Não foi possível abrir o arquivo de lançamentos pendentes " + path_ + ": " +
                                 std::strerror(errno));
    // open's mode applies only when the file is created, so fchmod also narrows a file that
    // already existed with wider permissions.
    const bool own = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    if (!own)
        throw std::runtime_error("Não foi possível proteger o arquivo de lançamentos pendentes " + path_ +
                                 ".");
    // NOMUTEX leaves the connection unguarded by SQLite, so a Journal must be used from one thread
    // at a time.
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
        fail("abrir");
    // Waits up to 5000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db_, 5000);
    // WAL with synchronous FULL flushes each commit to disk before it returns.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec(kSchema);
    exec(kNewRows);
}

Journal::~Journal() {
    sqlite3_close(db_);
}

void Journal::fail(const std::string& what) const {
    // db_ is null only when sqlite3_open_v2 could not allocate a connection, so there is no handle
    // to ask for the message.
    const std::string reason = db_ ? sqlite3_errmsg(db_) : "sem memória";
    throw std::runtime_error("Não foi possível " + what + " o arquivo de lançamentos pendentes " + path_ +
                             " (" + reason + ").");
}

void Journal::exec(const char* sql) const {
    // Every plain statement goes through here, including BEGIN and COMMIT, and each failure is
    // reported as "preparar".
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("preparar");
}

void Journal::keep(const PendingAction& action) {
    Transaction tx(*this);
    Statement s(
        db_, "INSERT INTO pendente (action_id, request, descricao, escopo, criado) VALUES (?, ?, ?, ?, ?)");
    if (!s.ok())
        fail("gravar");
    s.bind(1, action.actionId);
    s.bindBlob(2, action.request);
    s.bind(3, action.descricao);
    s.bind(4, action.escopo);
    s.bind(5, Clock::now().text());
    if (s.step() != SQLITE_DONE)
        fail("gravar");
    // seq is an AUTOINCREMENT rowid, so it is never reused after deletes, and ordering by seq
    // gives the keeping order.
    const int64_t seq = sqlite3_last_insert_rowid(db_);
    // Each placeholder starts with a NULL chave. placeholder is the primary key, so a repeat fails
    // and rolls back the whole keep.
    for (int32_t placeholder : InsertedPlaceholders(Steps(action.request))) {
        // A placeholder already kept would name two rows: the data module hands out fresh ones.
        Statement n(db_, "INSERT INTO novo (placeholder, seq) VALUES (?, ?)");
        if (!n.ok())
            fail("gravar");
        n.bind(1, int64_t(placeholder));
        n.bind(2, seq);
        if (n.step() != SQLITE_DONE)
            fail("gravar");
    }
    tx.commit();
}

// Two levels: the outer one is empty when the placeholder was never kept or was already forgotten.
// The inner one is empty while no key has come, so a kept but unstored placeholder gives an outer
// value holding nullopt.
std::optional<std::optional<int32_t>> Journal::novo(int32_t placeholder) const {
    Statement s(db_, "SELECT chave FROM novo WHERE placeholder = ?");
    if (!s.ok())
        fail("ler");
    s.bind(1, int64_t(placeholder));
    const int rc = s.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fail("ler");
    if (rc == SQLITE_DONE)
        return std::nullopt;
    return s.isNull(0) ? std::optional<int32_t>()
                       : std::optional<int32_t>(static_cast<int32_t>(s.integer(0)));
}

bool Journal::knows(int32_t placeholder) const {
    return novo(placeholder).has_value();
}

std::optional<int32_t> Journal::key(int32_t placeholder) const {
    // Flattens both cases: an unknown placeholder and a keyless one both give nullopt.
    return novo(placeholder).value_or(std::nullopt);
}

int32_t Journal::lowestPlaceholder() const {
    Statement s(db_, "SELECT MIN(placeholder) FROM novo");
    if (!s.ok() || s.step() != SQLITE_ROW)
        fail("ler");
    // MIN over an empty table is NULL, which gives 0.
    return s.isNull(0) ? 0 : static_cast<int32_t>(s.integer(0));
}

std::vector<JournalEntry> Journal::entries() const {
    Statement s(db_, "SELECT seq, action_id, request, descricao, escopo, criado, recusada, motivo "
                     "FROM pendente ORDER BY seq");
    if (!s.ok())
        fail("ler");
    std::vector<JournalEntry> list;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW)
        list.push_back({s.integer(0), s.text(1), s.text(2), s.text(3), s.text(4), s.text(5),
                        s.integer(6) != 0 ? JournalEntry::Estado::Recusada : JournalEntry::Estado::Pendente,
                        s.text(7)});
    if (rc != SQLITE_DONE)
        fail("ler");
    return list;
}

int Journal::count(JournalEntry::Estado estado) const {
    Statement s(db_, "SELECT COUNT(*) FROM pendente WHERE recusada = ?");
    if (!s.ok())
        fail("ler");
    // Pendente counts the rows with recusada 0, and Recusada those with 1.
    s.bind(1, int64_t(estado == JournalEntry::Estado::Recusada ? 1 : 0));
    if (s.step() != SQLITE_ROW)
        fail("ler");
    return static_cast<int>(s.integer(0));
}

void Journal::refuse(int64_t seq, const std::string& motivo) {
    // Runs outside any Transaction of its own. An unknown seq updates no row and does not fail.
    Statement s(db_, "UPDATE pendente SET recusada = 1, motivo = ? WHERE seq = ?");
    if (!s.ok())
        fail("gravar");
    s.bind(1, motivo);
    s.bind(2, seq);
    if (s.step() != SQLITE_DONE)
        fail("gravar");
}

int Journal::stored(int64_t seq, const std::vector<AssignedKey>& keys) {
    Transaction tx(*this);
    // Taken before the updates: this save's placeholders that have no key yet.
    std::vector<int32_t> semChave = newRowsOf(seq);
    for (const AssignedKey& given : keys) {
        // Only this save's placeholders: a row of another save never takes its key.
        Statement s(db_, "UPDATE novo SET chave = ? WHERE placeholder = ? AND seq = ?");
        if (!s.ok())
            fail("gravar");
        s.bind(1, int64_t(given.key));
        s.bind(2, int64_t(given.placeholder));
        s.bind(3, seq);
        if (s.step() != SQLITE_DONE)
            fail("gravar");
        // A save holding -1 and -2 whose answer keys only -1 leaves {-2} here. A placeholder of
        // another save matches no row and removes nothing.
        semChave.erase(std::remove(semChave.begin(), semChave.end(), given.placeholder), semChave.end());
    }
    // Drops this save's keyless rows and its pendente row. Rows that got a key stay, so later
    // saves naming them can still find the key.
    leave(seq);
    // A new row the answer gave no key for can never be named: its changes are told, not held.
    const int recusadas = refuseNaming(semChave, kMotivoRegistroSemChave);
    // Runs after leave, so storing the last waiting save clears novo.
    forgetKeysWhenEmpty();
    tx.commit();
    return recusadas;
}

std::vector<int32_t> Journal::newRowsOf(int64_t seq) const {
    Statement s(db_, "SELECT placeholder FROM novo WHERE seq = ? AND chave IS NULL");
    if (!s.ok())
        fail("ler");
    s.bind(1, seq);
    std::vector<int32_t> placeholders;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW)
        placeholders.push_back(static_cast<int32_t>(s.integer(0)));
    if (rc != SQLITE_DONE)
        fail("ler");
    return placeholders;
}

void Journal::leave(int64_t seq) {
    // Only this save's keyless rows go; its keyed rows outlive the pendente row, which goes in the
    // same transaction.
    for (const char* sql :
         {"DELETE FROM novo WHERE seq = ? AND chave IS NULL", "DELETE FROM pendente WHERE seq = ?"}) {
        Statement s(db_, sql);
        if (!s.ok())
            fail("gravar");
        s.bind(1, seq);
        if (s.step() != SQLITE_DONE)
            fail("gravar");
    }
}

int Journal::discard(int64_t seq) {
    Transaction tx(*this);
    const std::vector<int32_t> orfaos = newRowsOf(seq); // no key will ever come for them
    leave(seq);
    const int recusadas = refuseNaming(orfaos, kMotivoRegistroDescartado);
    forgetKeysWhenEmpty();
    tx.commit();
    return recusadas;
}

// Reads and decodes every waiting request, and refuses each one that names any of the given
// placeholders, counting it once. Saves already refused keep their first reason. Runs inside the
// caller's transaction.
int Journal::refuseNaming(const std::vector<int32_t>& placeholders, const char* motivo) {
    if (placeholders.empty())
        return 0;
    int recusadas = 0;
    for (const JournalEntry& e : entries()) {
        if (e.estado != JournalEntry::Estado::Pendente)
            continue;
        const std::vector<int32_t> named = NamedPlaceholders(Steps(e.request));
        if (std::none_of(named.begin(), named.end(), [&](int32_t p) {
                return std::find(placeholders.begin(), placeholders.end(), p) != placeholders.end();
            }))
            continue;
        refuse(e.seq, motivo);
        ++recusadas;
    }
    return recusadas;
}

void Journal::forgetKeysWhenEmpty() {
    // With no save waiting, no request can name a placeholder, so the whole table is cleared and
    // lowestPlaceholder returns 0 again.
    exec("DELETE FROM novo WHERE NOT EXISTS (SELECT 1 FROM pendente)");
}

} // namespace cadernal

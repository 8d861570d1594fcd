#pragma once

#include "storage.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace cadernal {

// The PostgreSQL backend (libpq): one connection to the school's database, for several server
// processes on one database. A write transaction takes the database's write lock at once (a
// transaction-level advisory lock, per schema), so writers run one at a time and never fail half way
// for a lock, as on SQLite; a read transaction is one snapshot (REPEATABLE READ, READ ONLY); nested
// ones are savepoints. A transaction's start, its savepoints and their releases travel with the
// statement that follows them (libpq's pipeline mode), not in round trips of their own. ":name" placeholders
// are sent as $n parameters, never as SQL text, in text form and typed by the statement (blobs as bytes);
// results come back typed as SQLite's would: integers (a float past 32 bits), floats, texts, blobs (bytea) or
// null, column names in upper case. Failures raise StorageError with the SQLite result code and message of
// the same failure.
class PgStorage final : public Storage {
public:
    // Connects with a libpq connection string ("postgresql://user@host/school", key=value pairs
    // too); creates the SQLite functions the shared SQL uses in the connection's schema when it
    // lacks them. Raises StorageError when the database cannot be reached.
    static std::unique_ptr<PgStorage> open(const std::string& conninfo);
    ~PgStorage() override;
    PgStorage(const PgStorage&) = delete;
    PgStorage& operator=(const PgStorage&) = delete;

    int64_t execute(std::string_view sql, const NamedValues& params = {}) override;
    QueryResult query(std::string_view sql, const NamedValues& params = {}) override;
    // Sends the statements in one pipeline (after the pending commands): one round trip.
    void executeAll(const std::vector<Statement>& statements) override;
    // The same, answering the queries' results.
    std::vector<QueryResult> queryAll(const std::vector<Statement>& statements) override;
    // Holds the statements inside a transaction (runs them at once outside one): they go in the
    // pipeline of the next statement sent.
    void executeHeld(const std::vector<Statement>& statements) override;
    bool holdsStatements() const override { return true; }
    bool heldUnconfirmed() const override { return heldLevel_ > 0 || poisonedLevel_ > 0; }
    // Runs a schema script written for SQLite (see pg_dialect::SchemaScript) or plain statements.
    void executeScript(std::string_view sql) override;
    void begin(TransactionKind kind) override;
    void commit() override;
    void rollback() noexcept override;

private:
    // A statement prepared on this connection: its name and its parameters' names by number.
    struct Prepared {
        std::string name;
        std::vector<std::string> params;
    };
    // Owns a result of libpq.
    struct ResultDeleter {
        void operator()(pg_result* result) const;
    };
    using Result = std::unique_ptr<pg_result, ResultDeleter>;

    explicit PgStorage(pg_conn* conn) : conn_(conn) {}
    // Raises StorageError unless the result is a success; answers it.
    Result check(Result result) const;
    // A statement's values as libpq takes them: texts (blobs as bytes), nulls as null pointers.
    // Moved, its pointers stay good: the texts move with their buffer.
    struct Bound {
        std::vector<std::string> texts;
        std::vector<const char*> values;
        std::vector<int> lengths, formats;
    };
    // What goes with the next query: a command without parameters whose answer nobody waits for
    // (a transaction's start, a savepoint, its release), or a held statement and its values.
    struct Pending {
        std::string command;
        const Prepared* statement = nullptr;
        Bound bound;
    };

    // Runs commands without parameters (several may be given, separated by ';'), after the pending ones.
    void command(const std::string& sql);
    // Keeps a command to go with the next query, in one round trip.
    void defer(std::string sql);
    // Sends the pending commands now.
    void sendPending();
    // Sends the pending commands and the `lastQueries` queries `sendLast` sends, in one pipeline;
    // raises for the first that fails, else answers those queries' results in order.
    std::vector<Result> pipelined(const std::function<bool()>& sendLast, size_t lastQueries);
    // Raises while a held statement's failure spoils the transaction that held it.
    void refuseWhilePoisoned() const;
    void bind(const Prepared& statement, const NamedValues& params, Bound& bound) const;
    bool send(const Pending& pending);
    const Prepared& prepared(std::string_view sql, const NamedValues& params);
    Result run(std::string_view sql, const NamedValues& params);
    // Prepares the statements (each once per connection, outside a pipeline) and binds their values.
    std::vector<Pending> bindAll(const std::vector<Statement>& statements);
    // Prepares the statements and sends them in one pipeline; answers their results.
    std::vector<Result> runAll(const std::vector<Statement>& statements);
    void installFunctions(const std::string& conninfo);
    static std::string savepoint(int level);

    pg_conn* conn_;                                        // the connection
    std::unordered_map<std::string, Prepared> statements_; // prepared once, by SQL text
    std::vector<Pending> pending_;                         // commands to go with the next query
    int prepareCount_ = 0;                                 // names the next prepared statement
    int depth_ = 0;                                        // transactions open, the outer one included
    TransactionKind outer_ = TransactionKind::Write;       // the outer transaction's kind
    // The outermost transaction level (1: the outer one) the pending held statements' work has
    // reached by the commits of their savepoints; 0: none pending.
    int heldLevel_ = 0;
    // The level whose held statements failed: every call raises until it is rolled back; 0: none.
    int poisonedLevel_ = 0;
};

} // namespace cadernal

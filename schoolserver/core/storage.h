#pragma once

#include "dataset/delta.h"
#include "dataset/field_def.h"
#include "storage_error.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cadernal {

// What a transaction may do. A write transaction takes the write lock at once, so it never fails
// half way for a lock; a read transaction only reads, from one snapshot of the database, and never
// waits for writers nor makes them wait.
enum class TransactionKind { Write, Read };

// What a query answers: the column names and the rows, values as the backend stored them
// (integers, floats, texts, blobs or null; dates come back as ISO texts).
struct QueryResult {
    std::vector<std::string> columns;
    std::vector<Row> rows;
};

// A statement and its values, for Storage::executeAll.
struct Statement {
    std::string sql;
    NamedValues params;
};

// One connection to the school's database. Statements name their parameters as ":name" and
// take the values by name (without the colon); nothing from a request ever becomes SQL text.
// Dates, date-times and times are stored as ISO texts, booleans as 0/1, currency as a float.
// A backend for another database implements this interface; the providers never see which.
class Storage {
public:
    virtual ~Storage() = default;

    // Runs one statement; answers the number of rows it changed.
    virtual int64_t execute(std::string_view sql, const NamedValues& params = {}) = 0;
    virtual QueryResult query(std::string_view sql, const NamedValues& params = {}) = 0;
    // Runs the statements in order, as execute would, until one fails (raised); a backend whose
    // round trips cost may send them together.
    virtual void executeAll(const std::vector<Statement>& statements) {
        for (const Statement& statement : statements)
            execute(statement.sql, statement.params);
    }
    // Runs the queries in order, as query would, until one fails (raised); answers their results
    // in the same order. A backend whose round trips cost may send them together.
    virtual std::vector<QueryResult> queryAll(const std::vector<Statement>& statements) {
        std::vector<QueryResult> results;
        for (const Statement& statement : statements)
            results.push_back(query(statement.sql, statement.params));
        return results;
    }
    // Runs the statements as executeAll does, or, where round trips cost, holds them to go with
    // the next statement this connection sends. A failure among held statements is then raised by
    // that later call, and every call after it raises too until the transaction that held them is
    // rolled back: nothing built on them can be committed. Whoever holds statements sends something
    // before its transaction commits, so that their failure is its own.
    virtual void executeHeld(const std::vector<Statement>& statements) { executeAll(statements); }
    // Whether executeHeld may hold statements on this connection.
    virtual bool holdsStatements() const { return false; }
    // Whether statements held are still unsent, or failed and spoil the transaction: until they are
    // sent and stored, what ran after them may have answered otherwise than with them sent at once.
    virtual bool heldUnconfirmed() const { return false; }
    // Runs several statements without parameters (schema changes).
    virtual void executeScript(std::string_view sql) = 0;

    // Starts a transaction. Begun while another is open on this connection, it nests: its commit
    // hands its changes to the outer transaction and its rollback undoes only its own, so code that
    // keeps its writes together works alone and inside a larger unit. A write transaction nested
    // in a read one is a fault of the caller (std::logic_error).
    virtual void begin(TransactionKind kind) = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;
    // Commits the outer transaction, whose disk sync may still run: answers a ticket for
    // awaitSync, or 0 when this connection's COMMIT returns once it is durable.
    virtual uint64_t commitBeforeSync() {
        commit();
        return 0;
    }
    // Waits until the commit of that ticket is on the disk; raises StorageError when it could not
    // be made so. Called from any thread, while the connection goes on.
    virtual void awaitSync(uint64_t ticket) { (void)ticket; }
};

} // namespace cadernal

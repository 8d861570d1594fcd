#include "pg_storage.h"

#include "param_index.h"
#include "pg_dialect.h"
#include "storage_message.h"
#include "transaction.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>

namespace cadernal {

namespace {

// Statements kept prepared per connection; past this the cache starts over, as on SQLite.
const size_t kMaxCachedStatements = 128;
// How long a write waits for another's transaction before it is refused as busy.
const char* const kLockTimeout = "SET lock_timeout = '30s'";
// The write lock: an advisory lock of the transaction, one per schema of the database.
const char* const kWriteLock = "SELECT pg_advisory_xact_lock(1128350789, hashtext(current_schema()))";

// The types of PostgreSQL's catalogue the results are read by (pg_type.h).
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kNumeric = 1700
};

// The SQLite result code of the same failure, so that clients read the same message.
int SqliteCode(const std::string& state, const std::string& constraint) {
    if (state == "23505")
        return constraint.size() > 5 && constraint.compare(constraint.size() - 5, 5, "_pkey") == 0
                   ? SQLITE_CONSTRAINT_PRIMARYKEY
                   : SQLITE_CONSTRAINT_UNIQUE;
    if (state == "23503")
        return SQLITE_CONSTRAINT_FOREIGNKEY;
    if (state == "23502")
        return SQLITE_CONSTRAINT_NOTNULL;
    if (state.rfind("23", 0) == 0)
        return SQLITE_CONSTRAINT;
    if (state == "40P01" || state == "40001" || state == "55P03")
        return SQLITE_BUSY;
    if (state == "53100")
        return SQLITE_FULL;
    if (state == "25006")
        return SQLITE_READONLY;
    if (state == "25P02")
        return SQLITE_ABORT;
    return SQLITE_ERROR;
}

StorageError Unreachable(const std::string& detail) {
    return StorageError(SQLITE_CANTOPEN,
                        "Não foi possível conectar ao banco de dados PostgreSQL (código " +
                            std::to_string(SQLITE_CANTOPEN) + ").",
                        detail);
}

Value Integer(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return Value(static_cast<double>(v));
    return Value(static_cast<int32_t>(v));
}

Value ColumnValue(const PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column))
        return Value();
    const char* text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (PQftype(result, column)) {
    case kBool:
        return Value(text[0] == 't' ? 1 : 0);
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return Integer(std::strtoll(text, nullptr, 10));
    case kFloat4:
    case kFloat8:
        return Value(std::strtod(text, nullptr));
    case kNumeric: {
        // A sum of integers is a numeric without a fraction: an integer, as on SQLite.
        const std::string_view digits(text, static_cast<size_t>(length));
        if (digits.find_first_not_of("-0123456789") == std::string_view::npos && length < 19)
            return Integer(std::strtoll(text, nullptr, 10));
        return Value(std::strtod(text, nullptr));
    }
    case kBytea: {
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        if (!bytes)
            throw std::bad_alloc();
        Value value = Value::blob(std::string(reinterpret_cast<const char*>(bytes), size));
        PQfreemem(bytes);
        return value;
    }
    default:
        return Value(std::string(text, static_cast<size_t>(length)));
    }
}

// A query's rows as SQLite would answer them.
QueryResult Rows(const PGresult* result) {
    QueryResult out;
    const int columns = PQnfields(result);
    for (int c = 0; c < columns; ++c) {
        // Unquoted names come back folded to lower case; the schema's are upper case.
        std::string name = PQfname(result, c);
        for (char& ch : name)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        out.columns.push_back(std::move(name));
    }
    const int rows = PQntuples(result);
    out.rows.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        Row row;
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(ColumnValue(result, r, c));
        out.rows.push_back(std::move(row));
    }
    return out;
}

// A parameter's text (its bytes, for a blob), as PostgreSQL reads it.
std::string ParameterText(const Value& value) {
    switch (value.type()) {
    case ValueType::Integer:
    case ValueType::Boolean:
        return std::to_string(value.asInteger());
    case ValueType::Float:
    case ValueType::Currency: {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value.asFloat());
        return text;
    }
    case ValueType::Date:
    case ValueType::DateTime:
    case ValueType::Time:
        return value.asDateTime().isoText();
    default:
        return value.asString();
    }
}

// The type a parameter is declared with when the statement alone does not tell it (":p IS NULL"):
// texts, dates and nulls as text, blobs as bytea, numbers left to the statement.
Oid DeclaredType(const Value& value) {
    switch (value.type()) {
    case ValueType::Integer:
    case ValueType::Boolean:
    case ValueType::Float:
    case ValueType::Currency:
        return 0;
    case ValueType::Blob:
        return kBytea;
    default:
        return kText;
    }
}

} // namespace

void PgStorage::ResultDeleter::operator()(pg_result* result) const {
    PQclear(result);
}

std::unique_ptr<PgStorage> PgStorage::open(const std::string& conninfo) {
    PGconn* conn = PQconnectdb(conninfo.c_str());
    if (!conn)
        throw std::bad_alloc();
    std::unique_ptr<PgStorage> storage(new PgStorage(conn));
    if (PQstatus(conn) != CONNECTION_OK)
        throw Unreachable(PQerrorMessage(conn));
    // The server's notices ("... does not exist, skipping") are no failure and no client's business.
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);
    storage->command(std::string("SET client_encoding = 'UTF8'; ") + kLockTimeout);
    storage->installFunctions(conninfo);
    return storage;
}

PgStorage::~PgStorage() {
    PQfinish(conn_);
}

void PgStorage::installFunctions(const std::string& conninfo) {
    // Once per database and process: every later connection finds them.
    static std::mutex mutex;
    static std::set<std::string> installed;
    std::lock_guard lock(mutex);
    if (installed.count(conninfo))
        return;
    Transaction tx(*this);
    if (query("SELECT 1 FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
              "WHERE n.nspname = current_schema() AND p.proname = 'date'")
            .rows.empty())
        command(pg_dialect::kFunctions);
    tx.commit();
    installed.insert(conninfo);
}

PgStorage::Result PgStorage::check(Result result) const {
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return result;
    if (PQstatus(conn_) != CONNECTION_OK)
        throw Unreachable(PQerrorMessage(conn_));
    const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    const char* constraint = result ? PQresultErrorField(result.get(), PG_DIAG_CONSTRAINT_NAME) : nullptr;
    const int code = SqliteCode(state ? state : "", constraint ? constraint : "");
    std::string detail = result ? PQresultErrorMessage(result.get()) : PQerrorMessage(conn_);
    while (!detail.empty() && std::isspace(static_cast<unsigned char>(detail.back())))
        detail.pop_back();
    throw StorageError(code, StorageMessage(code),
                       (state ? std::string(state) + ": " : std::string()) + detail);
}

void PgStorage::command(const std::string& sql) {
    sendPending();
    check(Result(PQexec(conn_, sql.c_str())));
}

void PgStorage::defer(std::string sql) {
    pending_.push_back(Pending{std::move(sql), nullptr, {}});
}

void PgStorage::sendPending() {
    if (!pending_.empty())
        pipelined([] { return true; }, 0);
}

std::vector<PgStorage::Result> PgStorage::pipelined(const std::function<bool()>& sendLast,
                                                    size_t lastQueries) {
    const std::vector<Pending> commands = std::move(pending_);
    pending_.clear();
    const int held = std::exchange(heldLevel_, 0);
    if (!PQenterPipelineMode(conn_))
        throw Unreachable(PQerrorMessage(conn_));
    bool sent = true;
    for (const Pending& command : commands)
        sent = sent && send(command);
    sent = sent && (lastQueries == 0 || sendLast()) && PQpipelineSync(conn_);
    // Each query answers one result and a null; after a failure the rest answer "aborted". The
    // first failure is the one to tell; the last queries' results are the caller's.
    Result failure;
    std::vector<Result> answers;
    const size_t queries = commands.size() + lastQueries;
    for (size_t query = 0; sent;) {
        Result result(PQgetResult(conn_));
        if (!result) {
            if (PQstatus(conn_) != CONNECTION_OK || ++query > queries)
                break;
            continue;
        }
        const ExecStatusType status = PQresultStatus(result.get());
        if (status == PGRES_PIPELINE_SYNC)
            break;
        if (status == PGRES_FATAL_ERROR && !failure)
            failure = std::move(result);
        else if (query >= commands.size() && status != PGRES_PIPELINE_ABORTED)
            answers.push_back(std::move(result));
    }
    PQexitPipelineMode(conn_);
    // Held statements that did not run leave their work missing from a transaction that goes on.
    if (held > 0 && (!sent || failure || answers.size() != lastQueries))
        poisonedLevel_ = held;
    if (!sent && PQstatus(conn_) != CONNECTION_OK)
        throw Unreachable(PQerrorMessage(conn_));
    if (failure)
        check(std::move(failure));
    if (!sent || answers.size() != lastQueries)
        throw Unreachable(PQerrorMessage(conn_));
    return answers;
}

void PgStorage::refuseWhilePoisoned() const {
    if (poisonedLevel_ > 0)
        throw StorageError(SQLITE_ABORT, StorageMessage(SQLITE_ABORT),
                           "um comando retido para seguir com o próximo falhou; a transação que o "
                           "reteve precisa ser desfeita");
}

const PgStorage::Prepared& PgStorage::prepared(std::string_view sql, const NamedValues& params) {
    const std::string key(sql);
    if (auto it = statements_.find(key); it != statements_.end())
        return it->second;
    sendPending(); // a statement is prepared outside a pipeline
    if (statements_.size() >= kMaxCachedStatements) {
        command("DEALLOCATE ALL");
        statements_.clear();
    }
    const pg_dialect::Numbered numbered = pg_dialect::NumberPlaceholders(sql);
    Prepared statement{"s" + std::to_string(++prepareCount_), numbered.names};
    const int count = static_cast<int>(numbered.names.size());
    // Inside a transaction a statement that fails to prepare would spoil the transaction, which on
    // SQLite it never does: the preparation gets a savepoint of its own.
    const bool guarded = depth_ > 0;
    if (guarded)
        command("SAVEPOINT preparing");
    Result result(PQprepare(conn_, statement.name.c_str(), numbered.sql.c_str(), count, nullptr));
    const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    // 42P18 (indeterminate) or 42P08 (ambiguous), as the parse meets it.
    if (state && (std::string(state) == "42P18" || std::string(state) == "42P08")) {
        // A parameter the statement alone leaves untyped: typed from the values of this first use.
        std::vector<Oid> types;
        for (const std::string& name : numbered.names) {
            Oid type = kText;
            for (const auto& [n, v] : params)
                if (n == name)
                    type = DeclaredType(v);
            types.push_back(type);
        }
        if (guarded)
            command("ROLLBACK TO SAVEPOINT preparing");
        result.reset(PQprepare(conn_, statement.name.c_str(), numbered.sql.c_str(), count, types.data()));
    }
    if (guarded) {
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        command(status == PGRES_COMMAND_OK ? "RELEASE SAVEPOINT preparing"
                                           : "ROLLBACK TO SAVEPOINT preparing; RELEASE SAVEPOINT preparing");
    }
    check(std::move(result));
    return statements_.emplace(key, std::move(statement)).first->second;
}

void PgStorage::bind(const Prepared& statement, const NamedValues& params, Bound& bound) const {
    const size_t count = statement.params.size();
    bound.texts.assign(count, std::string());
    bound.values.assign(count, nullptr);
    bound.lengths.assign(count, 0);
    bound.formats.assign(count, 0);
    const ParamIndex given(statement.params, params);
    for (size_t i = 0; i < count; ++i) {
        const Value* value = given.find(i);
        // Every placeholder must be given: a missing value is a fault in the statement's caller.
        if (!value)
            throw StorageError(SQLITE_MISUSE,
                               "Parâmetro :" + statement.params[i] + " sem valor na consulta.");
        if (value->isNull())
            continue;
        bound.texts[i] = ParameterText(*value);
        bound.values[i] = bound.texts[i].c_str();
        bound.lengths[i] = static_cast<int>(bound.texts[i].size());
        bound.formats[i] = value->type() == ValueType::Blob ? 1 : 0;
    }
}

bool PgStorage::send(const Pending& pending) {
    if (!pending.statement)
        return PQsendQueryParams(conn_, pending.command.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) ==
               1;
    const Bound& bound = pending.bound;
    return PQsendQueryPrepared(conn_, pending.statement->name.c_str(), static_cast<int>(bound.values.size()),
                               bound.values.data(), bound.lengths.data(), bound.formats.data(), 0) == 1;
}

PgStorage::Result PgStorage::run(std::string_view sql, const NamedValues& params) {
    refuseWhilePoisoned();
    Pending statement;
    statement.statement = &prepared(sql, params);
    bind(*statement.statement, params, statement.bound);
    if (pending_.empty()) {
        const Bound& bound = statement.bound;
        return check(Result(PQexecPrepared(conn_, statement.statement->name.c_str(),
                                           static_cast<int>(bound.values.size()), bound.values.data(),
                                           bound.lengths.data(), bound.formats.data(), 0)));
    }
    return std::move(pipelined([&] { return send(statement); }, 1).front());
}

void PgStorage::executeAll(const std::vector<Statement>& statements) {
    if (statements.size() < 2)
        Storage::executeAll(statements);
    else
        runAll(statements);
}

std::vector<QueryResult> PgStorage::queryAll(const std::vector<Statement>& statements) {
    if (statements.size() < 2)
        return Storage::queryAll(statements);
    std::vector<QueryResult> results;
    for (const Result& result : runAll(statements))
        results.push_back(Rows(result.get()));
    return results;
}

std::vector<PgStorage::Pending> PgStorage::bindAll(const std::vector<Statement>& statements) {
    // The cache starts over before them, never between them. Its start sends what is pending, so
    // no pending statement is left naming one forgotten.
    if (statements_.size() + statements.size() > kMaxCachedStatements) {
        command("DEALLOCATE ALL");
        statements_.clear();
    }
    std::vector<Pending> bound(statements.size());
    for (size_t i = 0; i < statements.size(); ++i)
        bound[i].statement = &prepared(statements[i].sql, statements[i].params);
    for (size_t i = 0; i < statements.size(); ++i)
        bind(*bound[i].statement, statements[i].params, bound[i].bound);
    return bound;
}

std::vector<PgStorage::Result> PgStorage::runAll(const std::vector<Statement>& statements) {
    refuseWhilePoisoned();
    const std::vector<Pending> bound = bindAll(statements);
    return pipelined(
        [&] { return std::all_of(bound.begin(), bound.end(), [&](const Pending& p) { return send(p); }); },
        statements.size());
}

void PgStorage::executeHeld(const std::vector<Statement>& statements) {
    if (depth_ == 0)
        return executeAll(statements); // outside a transaction nothing would undo them, failed
    refuseWhilePoisoned();
    std::vector<Pending> held = bindAll(statements);
    pending_.insert(pending_.end(), std::make_move_iterator(held.begin()),
                    std::make_move_iterator(held.end()));
    heldLevel_ = heldLevel_ > 0 ? std::min(heldLevel_, depth_) : depth_;
}

int64_t PgStorage::execute(std::string_view sql, const NamedValues& params) {
    const Result result = run(sql, params);
    return std::strtoll(PQcmdTuples(result.get()), nullptr, 10);
}

QueryResult PgStorage::query(std::string_view sql, const NamedValues& params) {
    return Rows(run(sql, params).get());
}

void PgStorage::executeScript(std::string_view sql) {
    refuseWhilePoisoned();
    command(pg_dialect::SchemaScript(sql));
}

std::string PgStorage::savepoint(int level) {
    return "nested_" + std::to_string(level);
}

void PgStorage::begin(TransactionKind kind) {
    if (depth_ == 0) {
        // A connection lost between transactions is opened again; inside one, its work is lost.
        if (PQstatus(conn_) != CONNECTION_OK) {
            PQreset(conn_);
            statements_.clear();
            pending_.clear();
            if (PQstatus(conn_) != CONNECTION_OK)
                throw Unreachable(PQerrorMessage(conn_));
            command(std::string("SET client_encoding = 'UTF8'; ") + kLockTimeout);
        }
        // Sent with the transaction's first statement: a failure (the lock not had in time) is told
        // by it, and the owner rolls back.
        if (kind == TransactionKind::Write) {
            defer("BEGIN");
            defer(kWriteLock);
        } else {
            defer("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        }
        outer_ = kind;
    } else {
        if (kind == TransactionKind::Write && outer_ == TransactionKind::Read)
            throw std::logic_error("a write transaction was begun inside a read transaction");
        defer("SAVEPOINT " + savepoint(depth_));
    }
    ++depth_;
}

void PgStorage::commit() {
    if (depth_ == 0)
        throw std::logic_error("commit without a transaction");
    refuseWhilePoisoned();
    // A failed statement spoils the whole transaction here, and COMMIT would quietly undo it.
    if (PQtransactionStatus(conn_) == PQTRANS_INERROR)
        throw StorageError(SQLITE_ABORT, StorageMessage(SQLITE_ABORT),
                           "a transação em curso foi desfeita por um comando que falhou");
    // The level stays counted until it is done: a failed commit is rolled back by its owner.
    if (depth_ == 1) {
        if (pending_.empty())
            command("COMMIT");
        else
            pipelined(
                [this] {
                    return PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
                },
                1);
    } else {
        defer("RELEASE " + savepoint(depth_ - 1));
    }
    --depth_;
    heldLevel_ = std::min(heldLevel_, depth_); // held work released into the level below
}

void PgStorage::rollback() noexcept {
    if (depth_ == 0)
        return;
    --depth_;
    if (depth_ == 0) {
        pending_.clear(); // whatever waits to be sent belongs to the transaction undone
        heldLevel_ = 0;
    } else if (!pending_.empty() && pending_.back().command == "SAVEPOINT " + savepoint(depth_)) {
        pending_.pop_back(); // nothing ran inside it
        return;
    }
    try {
        sendPending();
    } catch (const std::exception&) {
        // The rollback below tells the transaction's state; a lost connection is told by the next use.
    }
    // Held work that failed is gone once the level it reached is undone.
    if (poisonedLevel_ > depth_)
        poisonedLevel_ = 0;
    const PGTransactionStatusType status = PQtransactionStatus(conn_);
    if (status == PQTRANS_IDLE || status == PQTRANS_UNKNOWN)
        return;
    const std::string undo = depth_ == 0
                                 ? std::string("ROLLBACK")
                                 : "ROLLBACK TO " + savepoint(depth_) + "; RELEASE " + savepoint(depth_);
    PQclear(PQexec(conn_, undo.c_str()));
}

} // namespace cadernal

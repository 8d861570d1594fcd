#pragma once

#include "placeholder_keys.h"
#include "provider_decl.h"
#include "school_log.h"
#include "schoolserver/session_service.h"
#include "storage.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>

namespace cadernal {

// What the session adds to every written row: its access check.
struct RowGuard {
    // Raises for a row whose owner columns (by name, as stored or as sent: scope columns and, for
    // grades and marks, BIMESTRE) are outside the session's reach.
    std::function<void(const NamedValues& owner)> admit;
    // Receives the database's own text of a failed row, which the client is never sent.
    SchoolLog log;
};

// How the statements storing new rows sent together go: each at once, or held to go with the unit
// of work's next statement (Storage::executeHeld), whose owner then tells a failure apart itself.
enum class RowSending { AtOnce, HeldForNext };

// Applies a delta to a written provider's table: each row in its own transaction, rows
// located by the catalogue's key fields taken from the original values, only written
// fields stored (a not-written field or one of the school office's sent by mistake is ignored;
// the provider's secret field is refused). Grades and marks of a bimester the office has locked,
// and a delivery record holding a lock, are neither written nor deleted. A row inserted into a
// table whose keys come from a generator with a placeholder id (negative) is stored under the
// generator's next key, in the row's transaction; a later row naming the placeholder reaches it.
class DeltaApplier {
public:
    DeltaApplier(Storage& storage, const ProviderDecl& decl, PlaceholderKeys& keys, RowGuard guard = {},
                 RowSending sending = RowSending::AtOnce);

    // Stops after more than maxErrors failed rows (-1: never stops); answers the failed rows and
    // the keys given to the placeholders of the rows stored.
    AppliedDelta apply(const Delta& delta, int maxErrors);

    // Adds to `found` the placeholders the delta's new rows give as their own id, by generator:
    // the most new keys applying it to the provider's table can take.
    using GeneratorPlaceholders = std::set<std::pair<std::string, int32_t>>;
    static void NewPlaceholders(const ProviderDecl& decl, const Delta& delta, GeneratorPlaceholders& found);

private:
    // Whether the delta is new rows alike (the same fields, in order; no placeholder twice) that
    // may be stored by one statement: what a screen's save of new rows sends.
    bool insertsTogether(const Delta& delta) const;
    // Stores such a delta with its keys taken at once, as the rows one by one would be stored;
    // answers nothing, having stored nothing, when the delta is not such or any of it fails: its
    // rows then go one by one, each failure told as it always is.
    std::optional<AppliedDelta> insertTogether(const Delta& delta);
    // Inserts the rows (checked values, the same columns in each) with as few statements as can be.
    void insertRows(std::vector<NamedValues> rows);
    void applyRow(const DeltaRow& row);
    void insert(const DeltaRow& row);
    // A new row's stored fields, checked, its id given by `id` from the value sent; raises for a
    // required field missing.
    NamedValues insertValues(const DeltaRow& row, const std::function<Value(const Value&)>& id) const;
    void modify(const DeltaRow& row);
    void remove(const DeltaRow& row);
    // The key fields' original values, bound as ":old_<FIELD>"; raises when one is missing.
    NamedValues keyValues(const DeltaRow& row) const;
    // The id an inserted row is stored under: the generator's key for a placeholder (the one it
    // already stands for, or the next), kept in assigned_; the value sent otherwise.
    Value storedId(const Value& sent);
    // `count` consecutive new keys of the generator, in the open transaction: from those the unit
    // of work set aside, else reserved now; answers the first.
    int32_t takeKeys(const std::string& generator, int32_t count);
    // The key a placeholder sent as an original id stands for; the value sent otherwise.
    Value knownId(const Value& sent) const;
    bool isPlaceholder(const Value& id) const;
    std::string keyFilter() const;
    std::string keyText(const NamedValues& key) const;
    // The catalogue field named in a delta; raises for a name the dataset does not have.
    const CatalogueField& field(const std::string& name) const;
    // Whether a field sent is stored; raises for the secret field.
    bool stores(const CatalogueField& f) const;
    // The value checked against the field (type, size, required) and converted to its type.
    Value checked(const CatalogueField& f, const Value& value) const;
    void expectOneRow(int64_t changed, const NamedValues& key, const char* action) const;
    bool isOwnerColumn(const std::string& name) const;
    // The stored row's owner columns, with the changes sent over them, admitted; raises when no
    // row has the key. Answers them.
    NamedValues admitStored(const NamedValues& key, const char* action,
                            const NamedValues& changes = {}) const;
    // The owner columns among a new row's values (null where missing).
    NamedValues ownerOf(const NamedValues& values) const;
    // Raises when the guard refuses the owner or the bimester it names is locked.
    void admit(const NamedValues& owner) const;
    // Raises when the stored row is a delivery record of a class and subject with a locked
    // bimester: deleting it, or moving it to another, would undo the lock.
    void keepLocks(const NamedValues& storedOwner) const;

    Storage& storage_;         // the session's connection
    const ProviderDecl& decl_; // the provider and its table
    PlaceholderKeys& keys_;    // the unit of work's placeholders and their keys
    RowGuard guard_;           // the session's checks; empty parts check nothing
    RowSending sending_;       // how new rows sent together are stored
    // The written columns that say whose a row is and, for rows a lock closes, its bimester.
    std::vector<std::string> ownerColumns_;
    std::optional<AssignedKey> assigned_; // the current row's placeholder and key, until it commits
};

} // namespace cadernal

#pragma once

#include "provider_decl.h"
#include "school_log.h"
#include "storage.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace cadernal {

// What the session adds to every written row: its access check and the stored form of a secret.
struct RowGuard {
    // Raises for a row whose scope columns (by name, as stored or as sent) are outside the session's reach.
    std::function<void(const NamedValues& scope)> admit;
    // The value stored for the provider's secret field (a password hash) given the value sent.
    std::function<std::string(const std::string& sent)> secret;
    // Receives the database's own text of a failed row, which the client is never sent.
    SchoolLog log;
};

// Applies a delta to a written provider's table: each row in its own transaction, rows
// located by the catalogue's key fields taken from the original values, only written
// fields stored (a not-written field sent by mistake is ignored).
class DeltaApplier {
public:
    DeltaApplier(Storage& storage, const ProviderDecl& decl, RowGuard guard = {})
        : storage_(storage), decl_(decl), guard_(std::move(guard)) {}

    // Stops after more than maxErrors failed rows (-1: never stops); answers the failed rows.
    std::vector<ApplyError> apply(const Delta& delta, int maxErrors);

private:
    void applyRow(const DeltaRow& row);
    void insert(const DeltaRow& row);
    void modify(const DeltaRow& row);
    void remove(const DeltaRow& row);
    // The key fields' original values, bound as ":old_<FIELD>"; raises when one is missing.
    NamedValues keyValues(const DeltaRow& row) const;
    std::string keyFilter() const;
    std::string keyText(const NamedValues& key) const;
    // The catalogue field named in a delta; raises for a name the dataset does not have.
    const CatalogueField& field(const std::string& name) const;
    // The value checked against the field (type, size, required) and converted to its type.
    Value checked(const CatalogueField& f, const Value& value) const;
    void expectOneRow(int64_t changed, const NamedValues& key, const char* action) const;
    // The written columns that say whose a row is.
    std::vector<std::string> scopeColumns() const;
    // The stored row's scope columns, with the changes sent over them, admitted by the guard;
    // raises when no row has the key.
    void admitStored(const NamedValues& key, const char* action, const NamedValues& changes = {}) const;
    // The scope columns among values, admitted by the guard.
    void admitValues(const NamedValues& values) const;

    Storage& storage_;         // the session's connection
    const ProviderDecl& decl_; // the provider and its table
    RowGuard guard_;           // the session's checks; empty parts check nothing
};

} // namespace cadernal

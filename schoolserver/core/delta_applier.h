#pragma once

#include "provider_decl.h"
#include "storage.h"

namespace cadernal {

// Applies a delta to a written provider's table: each row in its own transaction, rows
// located by the catalogue's key fields taken from the original values, only written
// fields stored (a not-written field sent by mistake is ignored).
class DeltaApplier {
public:
    DeltaApplier(Storage& storage, const ProviderDecl& decl) : storage_(storage), decl_(decl) {}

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

    Storage& storage_;         // the session's connection
    const ProviderDecl& decl_; // the provider and its table
};

} // namespace cadernal

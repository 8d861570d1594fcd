#pragma once

#include "server/catalogue/provider_names.h"
#include "server/catalogue/remote_dataset.h"

#include <functional>
#include <string>
#include <vector>

namespace cadernal {

// Who may open a provider: the two the login needs are open before the password check.
enum class ProviderAccess {
    Scoped,       // after the login, within the teacher's scope (see AccessScope)
    Login,        // at any time: the login's check of who is logged in elsewhere
    PasswordCheck // at any time: answers the teacher's row only when the password matches
};

// A provider as declared: its catalogue entry (name, parameters, fields), the query that
// answers its rows and, for the written datasets, the table its updates go to. The table's
// key and updatable columns are the catalogue's key fields and written fields.
struct ProviderDecl {
    const RemoteDataset* dataset = nullptr;
    // Selects the catalogue's fields in order; ":p..." placeholders take the parameters.
    std::string sql;
    std::string table; // empty for a provider that is only read
    // The Cds_Dados_* method that must prepare it before an open (a declared preparation of this
    // provider, checked when the providers are built); empty: none.
    std::string preparedBy;
    ProviderAccess access = ProviderAccess::Scoped;
    // A field no delta writes: the password, changed only by TSM.Altera_Senha with the current one
    // (a row naming it is refused); empty: none.
    std::string secretField;
};

// Every provider of the school, one per remote dataset of the catalogue.
const std::vector<ProviderDecl>& Providers();
const ProviderDecl* FindProvider(const std::string& name);
// The same, raising ServerError ("ENotFound") for a name the school does not know.
const ProviderDecl& RequireProvider(const std::string& name);

namespace providers {

// "expr AS FIELD, ..." over the dataset's fields in catalogue order; a field's expression
// defaults to the column of the same name in table alias t.
std::string SelectList(const RemoteDataset& dataset,
                       const std::function<std::string(const std::string& field)>& expression = {});
// "SELECT <select list> " + rest (FROM, WHERE, ORDER BY) for that provider.
ProviderDecl Declare(ProviderName provider, const std::string& rest,
                     const std::function<std::string(const std::string& field)>& expression = {});
// The same, written back to table.
ProviderDecl DeclareWritten(ProviderName provider, const char* table, const std::string& rest);

// The filters shared by many queries, on table alias t.
extern const char* const kSchoolYear;       // school and school year
extern const char* const kClass;            // + class
extern const char* const kClassSubject;     // + subject
extern const char* const kClassSubjectTerm; // + period code

void AppendLoginProviders(std::vector<ProviderDecl>& out);
void AppendClassProviders(std::vector<ProviderDecl>& out);
void AppendRecordProviders(std::vector<ProviderDecl>& out);

} // namespace providers

} // namespace cadernal

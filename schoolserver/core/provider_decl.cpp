/*
 * Builds the school's table of providers: the helpers turn a catalogue dataset into a SELECT whose
 * columns follow the catalogue's field order, the Append* functions fill one list, and Providers
 * builds that list once, on its first call, checking each entry's preparing method against the
 * declared TSM methods. FindProvider scans the list by exact provider name, and RequireProvider
 * turns a miss into an ENotFound error.
 */
#include "provider_decl.h"

#include "server/catalogue/catalogue.h"
#include "server/catalogue/tsm_methods.h"

#include "dataset/provider.h"

#include <algorithm>
#include <stdexcept>

namespace cadernal {

namespace providers {

// The ":p..." names are bound by name from the provider's parameters, and each filter extends the
// one before it with one more equality on alias t.
const char* const kSchoolYear = "t.ID_EMPRESA = :pIDEMPRESA AND t.ID_EXERCICIO = :pIDEXERCICIO";
const char* const kClass =
    "t.ID_EMPRESA = :pIDEMPRESA AND t.ID_EXERCICIO = :pIDEXERCICIO AND t.ID_TURMA = :pIDTURMA";
const char* const kClassSubject = "t.ID_EMPRESA = :pIDEMPRESA AND t.ID_EXERCICIO = :pIDEXERCICIO "
                                  "AND t.ID_TURMA = :pIDTURMA AND t.ID_MATERIA = :pIDMATERIA";
const char* const kClassSubjectTerm = "t.ID_EMPRESA = :pIDEMPRESA AND t.ID_EXERCICIO = :pIDEXERCICIO "
                                      "AND t.ID_TURMA = :pIDTURMA AND t.ID_MATERIA = :pIDMATERIA "
                                      "AND t.BIMESTRE = :pBIMESTRE";

std::string SelectList(const RemoteDataset& dataset,
                       const std::function<std::string(const std::string& field)>& expression) {
    std::string list;
    for (const CatalogueField& f : dataset.fields) {
        if (!list.empty())
            list += ", ";
        // An empty std::function and an empty answer both fall back to the plain column: for
        // fields ID and NOME, where the expression returns "" for ID and "upper(t.NOME)" for NOME,
        // the list is "t.ID AS ID, upper(t.NOME) AS NOME".
        const std::string expr = expression ? expression(f.def.name) : std::string();
        list += (expr.empty() ? "t." + f.def.name : expr) + " AS " + f.def.name;
    }
    return list;
}

ProviderDecl Declare(ProviderName provider, const std::string& rest,
                     const std::function<std::string(const std::string& field)>& expression) {
    const RemoteDataset& d = RemoteDatasetOf(provider);
    ProviderDecl decl;
    decl.dataset = &d;
    decl.sql = "SELECT " + SelectList(d, expression) + " " + rest;
    return decl;
}

ProviderDecl DeclareWritten(ProviderName provider, const char* table, const std::string& rest) {
    // The table is given alias t because the shared filters and the default select list name their
    // columns through t.
    ProviderDecl decl = Declare(provider, std::string("FROM ") + table + " t " + rest);
    decl.table = table;
    return decl;
}

namespace {

// A provider that must be prepared names a declared preparation of itself; a fault of this build otherwise.
void CheckPreparedBy(const ProviderDecl& decl) {
    if (decl.preparedBy.empty())
        return;
    const MethodInfo* method = TSM::FindDeclaredMethod(decl.preparedBy);
    // The method must be declared, and its `prepares` must name this very provider; naming another
    // provider's preparation is refused too.
    if (!method || method->prepares != decl.dataset->provider)
        throw std::logic_error(decl.dataset->provider + " names " + decl.preparedBy +
                               ", which is not a declared preparation of it");
}

} // namespace

} // namespace providers

const std::vector<ProviderDecl>& Providers() {
    // The local static is built once even under concurrent first calls; if a check throws, nothing
    // is stored, and the next call builds it again.
    static const std::vector<ProviderDecl> all = [] {
        std::vector<ProviderDecl> decls;
        providers::AppendLoginProviders(decls);
        providers::AppendClassProviders(decls);
        providers::AppendRecordProviders(decls);
        for (const ProviderDecl& decl : decls)
            providers::CheckPreparedBy(decl);
        return decls;
    }();
    return all;
}

const ProviderDecl* FindProvider(const std::string& name) {
    const auto& all = Providers();
    auto it = std::find_if(all.begin(), all.end(),
                           [&](const ProviderDecl& p) { return p.dataset->provider == name; });
    // The pointer is into the static vector, so it stays valid for the rest of the program.
    return it == all.end() ? nullptr : &*it;
}

const ProviderDecl& RequireProvider(const std::string& name) {
    const ProviderDecl* decl = FindProvider(name);
    if (!decl)
        throw ServerError("ENotFound", "Provedor " + name + " não encontrado no servidor.");
    return *decl;
}

} // namespace cadernal

/*
 * Turns a client's provider request into bound parameters, into rows shaped by the catalogue, or
 * into applied updates. bind starts with every declared parameter set to null, overwrites those
 * the client gave (matched ignoring case) and then overlays the session's preparation. run sends
 * the declared SQL to storage and converts each cell to its catalogue field type. applyUpdates
 * hands a delta to DeltaApplier only when the provider has a table.
 */
#include "provider_service.h"

#include "argument_check.h"
#include "delta_applier.h"
#include "provider_decl.h"

#include <algorithm>
#include <cctype>

namespace cadernal {

namespace {

// Parameter names are matched as the client's datasets match them: ignoring case.
bool SameName(const std::string& a, const std::string& b) {
    // The sizes are compared first, so std::equal never reads past the end of b. The cast to
    // unsigned char keeps std::toupper away from negative char values, which it does not accept.
    // For example, "pIdTurma" matches "PIDTURMA".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

void Assign(NamedValues& values, const std::string& name, const Value& value) {
    // The names are matched exactly here, because the names stored in the list are the declared
    // spellings.
    auto it = std::find_if(values.begin(), values.end(), [&](const auto& nv) { return nv.first == name; });
    if (it == values.end())
        values.emplace_back(name, value);
    else
        it->second = value;
}

NamedValues BindParameters(const ProviderDecl& decl, const ParamList& params) {
    const RemoteDataset& d = *decl.dataset;
    NamedValues bound;
    // Every declared parameter is present from the start, null until it is given, so each
    // placeholder of the query has a value even when the client omits it.
    for (const Param& p : d.params)
        bound.emplace_back(p.name, Value());
    // A parameter given twice keeps the last value, since Assign overwrites the entry already
    // bound.
    for (const Param& given : params) {
        auto declared = std::find_if(d.params.begin(), d.params.end(),
                                     [&](const Param& p) { return SameName(p.name, given.name); });
        if (declared == d.params.end())
            throw ServerError("EParamError",
                              "O provedor " + d.provider + " não tem o parâmetro " + given.name + ".");
        // The value is checked against the declared type before it is stored, so a mismatched
        // value never reaches the query.
        if (!Accepts(declared->type, given.value))
            RefuseType("O parâmetro " + declared->name + " de " + d.provider, declared->type, given.value);
        Assign(bound, declared->name, given.value);
    }
    return bound;
}

} // namespace

ParamList ProviderService::parameters(const std::string& provider) const {
    return RequireProvider(provider).dataset->params;
}

NamedValues ProviderService::bind(const ProviderDecl& decl, const ParamList& params,
                                  const NamedValues* prepared) const {
    NamedValues bound = BindParameters(decl, params);
    // The preparation's values are applied after the client's, so they win on the same name and
    // may add names the dataset does not declare.
    if (prepared) {
        for (const auto& [name, value] : *prepared)
            Assign(bound, name, value);
    } else if (!decl.preparedBy.empty()) {
        throw ServerError("ENotPrepared", "A consulta " + decl.dataset->provider +
                                              " precisa ser preparada por TSM." + decl.preparedBy +
                                              " antes de ser aberta.");
    }
    return bound;
}

ResultSet ProviderService::run(const ProviderDecl& decl, const NamedValues& bound) const {
    const std::string& provider = decl.dataset->provider;
    const QueryResult stored = storage_.query(decl.sql, bound);
    ResultSet result;
    result.fields = decl.dataset->fieldDefs();
    // The query is declared against the catalogue; a mismatch is a fault of this build.
    if (stored.columns.size() != result.fields.size())
        throw StorageError(0, "A consulta do provedor " + provider + " não corresponde ao catálogo.");
    // Each stored cell is converted by its position c, so the query's column order must follow the
    // catalogue's field order; the check above compares only the counts.
    result.rows.reserve(stored.rows.size());
    for (const Row& row : stored.rows) {
        Row out;
        out.reserve(row.size());
        for (size_t c = 0; c < row.size(); ++c)
            out.push_back(AsFieldType(row[c], result.fields[c].type, result.fields[c].name));
        result.rows.push_back(std::move(out));
    }
    return result;
}

AppliedDelta ProviderService::applyUpdates(const ProviderDecl& decl, const Delta& delta, int maxErrors,
                                           const RowGuard& guard, PlaceholderKeys& keys,
                                           RowSending sending) const {
    // A read-only provider is refused before any DeltaApplier is built, so no statement reaches
    // storage.
    if (decl.table.empty())
        throw ServerError("ENotSupported", "O provedor " + decl.dataset->provider + " é somente leitura.");
    // The applier is a temporary that lives only for this call, while keys outlives it and carries
    // the placeholder keys on to later deltas of the same unit of work.
    return DeltaApplier(storage_, decl, keys, guard, sending).apply(delta, maxErrors);
}

} // namespace cadernal

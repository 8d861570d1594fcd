/*
 * Builds the catalogue of remote datasets once, on first use, and answers lookups into it.
 * RemoteDatasets() gathers the login, class and record datasets, names the key generators of eight
 * stored tables, and checks that each listed provider has exactly one dataset, throwing
 * std::logic_error otherwise. Lookups by dataset or provider name scan the list and return nullptr
 * when nothing matches; RemoteDatasetOf relies on that check to dereference. The catalogue::Field
 * builder sets flags and formats on one CatalogueField through chained calls, and parameter lists
 * are composed by appending one parameter to a shorter list.
 */
#include "catalogue.h"

#include "field_builder.h"

#include <algorithm>
#include <stdexcept>

namespace cadernal {

std::vector<FieldDef> RemoteDataset::fieldDefs() const {
    std::vector<FieldDef> defs;
    defs.reserve(fields.size());
    // Copies each field's definition in catalogue order, leaving the text event names behind.
    for (const CatalogueField& f : fields)
        defs.push_back(f.def);
    return defs;
}

const CatalogueField* RemoteDataset::field(std::string_view fieldName) const {
    // The first field with exactly that name is returned, or nullptr when there is none.
    auto it = std::find_if(fields.begin(), fields.end(),
                           [&](const CatalogueField& f) { return f.def.name == fieldName; });
    return it == fields.end() ? nullptr : &*it;
}

namespace catalogue {

Field::Field(std::string name, ValueType type, int size) {
    field_.def.name = std::move(name);
    field_.def.type = type;
    field_.def.size = size;
}

// Each setter returns *this so calls chain, as in Field(...).key().required().
Field& Field::key() {
    field_.def.key = true;
    return *this;
}

Field& Field::notWritten() {
    field_.def.notWritten = true;
    return *this;
}

Field& Field::required() {
    field_.def.required = true;
    return *this;
}

Field& Field::readOnly() {
    field_.def.readOnly = true;
    return *this;
}

// Both formats are replaced together; passing an empty string clears that one.
Field& Field::shown(std::string displayFormat, std::string editFormat) {
    field_.def.displayFormat = std::move(displayFormat);
    field_.def.editFormat = std::move(editFormat);
    return *this;
}

Field& Field::textBy(std::string event) {
    field_.getTextEvent = std::move(event);
    return *this;
}

Field& Field::setBy(std::string event) {
    field_.setTextEvent = std::move(event);
    return *this;
}

// Takes the list by value and appends to the copy, so lists nest: ClassSubjectTermParams gives
// pIDEMPRESA, pIDEXERCICIO, pIDTURMA, pIDMATERIA and pBIMESTRE in that order.
ParamList With(ParamList params, Param extra) {
    params.push_back(std::move(extra));
    return params;
}

ParamList SchoolYearParams() {
    return {IntParam("pIDEMPRESA"), IntParam("pIDEXERCICIO")};
}
ParamList TeacherParams() {
    return With(SchoolYearParams(), IntParam("pIDPROFESSOR"));
}
ParamList ClassParams() {
    return With(SchoolYearParams(), IntParam("pIDTURMA"));
}
ParamList ClassSubjectParams() {
    return With(ClassParams(), IntParam("pIDMATERIA"));
}
ParamList ClassSubjectTermParams() {
    return With(ClassSubjectParams(), TextParam("pBIMESTRE"));
}

} // namespace catalogue

namespace {

// Each listed provider has exactly one dataset, so every dataset's provider is listed once: names
// written in the program, checked against the list when compiled, always find their dataset.
void CheckOneDatasetPerProvider(const std::vector<RemoteDataset>& all) {
    for (std::string_view provider : kProviderNames) {
        const auto count = std::count_if(all.begin(), all.end(),
                                         [&](const RemoteDataset& d) { return d.provider == provider; });
        // A provider with no dataset gives count 0 and one shared by two datasets gives 2; both
        // throw.
        if (count != 1)
            throw std::logic_error("the catalogue has " + std::to_string(count) + " datasets of provider " +
                                   std::string(provider));
    }
    // Once every listed provider has matched exactly one dataset, a surplus dataset can only name
    // an unlisted provider: with N names, N+1 datasets throw here.
    if (all.size() != kProviderNames.size())
        throw std::logic_error("the catalogue has a dataset of a provider that is not listed");
}

// The stored records whose keys come from a generator, one generator a table.
void NameKeyGenerators(std::vector<RemoteDataset>& all) {
    const std::pair<const char*, const char*> generators[] = {
        {"Cds_Presenca", "CE_PRESENCA"},
        {"Cds_PresencaData", "CE_PRESENCADATA"},
        {"Cds_Conteudo", "CE_CONTEUDO"},
        {"Cds_AvaliacaoDistribuidaTurma", "CE_AVALIACAODISTR"},
        {"Cds_NotasAvaliacao", "CE_NOTASAVALIACAO"},
        {"Cds_Notas", "CE_NOTAS"},
        {"Cds_NotaFaltas", "CE_NOTASFALTAS"},
        {"Cds_Entregue", "CE_ENTREGUE"},
    };
    for (auto& [dataset, generator] : generators) {
        auto it =
            std::find_if(all.begin(), all.end(), [&](const RemoteDataset& d) { return d.name == dataset; });
        // A dataset missing from the catalogue throws rather than leaving its generator unset.
        if (it == all.end())
            throw std::logic_error(std::string("the catalogue has no dataset ") + dataset);
        it->keyGenerator = generator;
    }
}

} // namespace

const std::vector<RemoteDataset>& RemoteDatasets() {
    // A function-local static is initialised once even under concurrent first calls; if the lambda
    // throws, the static stays uninitialised and the next call tries again.
    static const std::vector<RemoteDataset> datasets = [] {
        std::vector<RemoteDataset> all;
        catalogue::AppendLoginDatasets(all);
        catalogue::AppendClassDatasets(all);
        catalogue::AppendRecordDatasets(all);
        NameKeyGenerators(all);
        CheckOneDatasetPerProvider(all);
        return all;
    }();
    return datasets;
}

const RemoteDataset* FindRemoteDataset(std::string_view datasetName) {
    const auto& all = RemoteDatasets();
    auto it =
        std::find_if(all.begin(), all.end(), [&](const RemoteDataset& d) { return d.name == datasetName; });
    return it == all.end() ? nullptr : &*it;
}

const RemoteDataset* FindRemoteDatasetByProvider(std::string_view providerName) {
    const auto& all = RemoteDatasets();
    auto it = std::find_if(all.begin(), all.end(),
                           [&](const RemoteDataset& d) { return d.provider == providerName; });
    return it == all.end() ? nullptr : &*it;
}

const RemoteDataset& RemoteDatasetOf(ProviderName provider) {
    // Cannot fail: RemoteDatasets() checked that every listed provider has its dataset.
    return *FindRemoteDatasetByProvider(provider.view());
}

} // namespace cadernal

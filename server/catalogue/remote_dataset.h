#pragma once

#include "dataset/field_def.h"

#include <string>
#include <string_view>
#include <vector>

namespace cadernal {

// One field of a remote dataset as the catalogue declares it: the declaration the
// provider delivers plus the names of the data module's text events bound to it.
struct CatalogueField {
    FieldDef def;
    std::string getTextEvent; // empty when the stored value is shown as it is
    std::string setTextEvent; // empty when typed text is stored as it is
};

// A remote client dataset: its provider, its input parameters and its fields in the
// order the client declares them. Shared by the server's providers and the client's datasets.
struct RemoteDataset {
    std::string name;     // the client dataset, "Cds_..."
    std::string provider; // the server's provider, "Dsp_..."
    ParamList params;     // names and types; values empty
    std::vector<CatalogueField> fields;
    bool written = false; // the screens apply updates to it
    // The generator of its "ID" keys ("CE_PRESENCA"), empty when rows take no generated key. A new
    // row may carry a placeholder there (a negative value) for the server to replace.
    std::string keyGenerator = {};

    std::vector<FieldDef> fieldDefs() const;
    const CatalogueField* field(std::string_view fieldName) const;
};

} // namespace cadernal

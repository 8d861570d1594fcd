#pragma once

#include "storage.h"

#include <string>
#include <vector>

namespace cadernal {

// Answers the providers' requests over one storage connection: parameter lists, opens
// (checking every parameter against the catalogue) and delta application.
class ProviderService {
public:
    explicit ProviderService(Storage& storage) : storage_(storage) {}

    // The parameters the catalogue declares for the provider's dataset, values empty.
    ParamList parameters(const std::string& provider) const;
    // The catalogue's fields in order and the matching rows. `prepared`, when given, holds the
    // values a Cds_Dados_* method recorded; they take precedence over the parameters sent.
    ResultSet open(const std::string& provider, const ParamList& params, const NamedValues* prepared) const;
    std::vector<ApplyError> applyUpdates(const std::string& provider, const Delta& delta,
                                         int maxErrors) const;

private:
    Storage& storage_; // the session's connection
};

} // namespace cadernal

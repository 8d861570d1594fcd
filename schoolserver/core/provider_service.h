#pragma once

#include "delta_applier.h"
#include "provider_decl.h"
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
    // Every declared parameter with the value sent (checked against the catalogue) or null.
    // `prepared`, when given, holds the values a Cds_Dados_* method recorded; they take
    // precedence over the parameters sent.
    NamedValues bind(const ProviderDecl& decl, const ParamList& params, const NamedValues* prepared) const;
    // The catalogue's fields in order and the rows matching the bound parameters.
    ResultSet run(const ProviderDecl& decl, const NamedValues& bound) const;
    // `keys` holds the placeholders of the unit of work the delta belongs to.
    AppliedDelta applyUpdates(const ProviderDecl& decl, const Delta& delta, int maxErrors,
                              const RowGuard& guard, PlaceholderKeys& keys,
                              RowSending sending = RowSending::AtOnce) const;

private:
    Storage& storage_; // the session's connection
};

} // namespace cadernal

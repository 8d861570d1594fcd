/*
 * Forwards parameter, open and update requests for a provider through the shared Connection. Each
 * call is one execute(), so opening, resending and error raising all follow Connection's rules.
 */
#include "provider_link.h"

namespace cadernal {

ProviderLink::ProviderLink(Connection& connection, std::string serverClassName)
    : connection_(connection), serverClassName_(std::move(serverClassName)) {}

// Example: class "TSM" and provider "Dsp_Presenca" give the name "TSM.Dsp_Presenca".
Request ProviderLink::request(RequestKind kind, const std::string& provider) const {
    Request r;
    r.kind = kind;
    r.name = serverClassName_ + "." + provider;
    return r;
}

ParamList ProviderLink::parameters(const std::string& provider) {
    return connection_.execute(request(RequestKind::GetParams, provider)).params;
}

ResultSet ProviderLink::open(const std::string& provider, const ParamList& params) {
    Request r = request(RequestKind::OpenProvider, provider);
    r.params = params;
    return std::move(connection_.execute(std::move(r)).result);
}

// ApplyDelta is never resent after a link failure; maxErrors is passed to the server unchanged and
// only the reply's errors come back.
std::vector<ApplyError> ProviderLink::applyUpdates(const std::string& provider, const Delta& delta,
                                                   int maxErrors) {
    Request r = request(RequestKind::ApplyDelta, provider);
    r.delta = delta;
    r.maxErrors = maxErrors;
    return connection_.execute(std::move(r)).errors;
}

} // namespace cadernal

#include "school_session.h"

namespace cadernal {

namespace {

// Runs one request; a failure that is not already a ServerError becomes one, so the
// connection answers an error reply instead of dropping the session.
template <typename Work> auto Guarded(Work work) -> decltype(work()) {
    try {
        return work();
    } catch (const ServerError&) {
        throw;
    } catch (const std::exception& e) {
        throw ServerError("EServerError", std::string("Erro interno do servidor: ") + e.what());
    }
}

} // namespace

SchoolSession::SchoolSession(std::unique_ptr<Storage> storage)
    : storage_(std::move(storage)), providers_(*storage_), methods_(*storage_, preparations_) {}

ParamList SchoolSession::parameters(const std::string& provider) {
    return Guarded([&] { return providers_.parameters(provider); });
}

ResultSet SchoolSession::open(const std::string& provider, const ParamList& params) {
    return Guarded([&] {
        const std::optional<NamedValues> prepared = preparations_.take(provider);
        return providers_.open(provider, params, prepared ? &*prepared : nullptr);
    });
}

std::vector<ApplyError> SchoolSession::applyUpdates(const std::string& provider, const Delta& delta,
                                                    int maxErrors) {
    return Guarded([&] { return providers_.applyUpdates(provider, delta, maxErrors); });
}

std::vector<Value> SchoolSession::call(const std::string& method, const std::vector<Value>& args) {
    return Guarded([&] { return methods_.call(method, args); });
}

} // namespace cadernal

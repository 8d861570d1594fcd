#include "school_session.h"

#include "password_store.h"

#include <algorithm>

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

SchoolSession::SchoolSession(std::unique_ptr<Storage> storage, std::shared_ptr<const PasswordHasher> hasher,
                             std::shared_ptr<LoginThrottle> throttle)
    : storage_(std::move(storage)), hasher_(std::move(hasher)), throttle_(std::move(throttle)),
      providers_(*storage_), methods_(*storage_, preparations_, scope_) {}

ParamList SchoolSession::parameters(const std::string& provider) {
    return Guarded([&] { return providers_.parameters(provider); });
}

ResultSet SchoolSession::open(const std::string& provider, const ParamList& params) {
    return Guarded([&] {
        const ProviderDecl& decl = RequireProvider(provider);
        const std::optional<NamedValues> prepared = preparations_.take(provider);
        const NamedValues bound = providers_.bind(decl, params, prepared ? &*prepared : nullptr);
        bool answered = true;
        switch (decl.access) {
        case ProviderAccess::Scoped:
            scope_.admitOpen(bound, "TSM." + provider);
            break;
        case ProviderAccess::Login:
            break;
        case ProviderAccess::PasswordCheck:
            answered = logIn(bound);
            break;
        }
        ResultSet result = providers_.run(decl, bound);
        if (!answered)
            result.rows.clear();
        return result;
    });
}

std::vector<ApplyError> SchoolSession::applyUpdates(const std::string& provider, const Delta& delta,
                                                    int maxErrors) {
    return Guarded([&] {
        const ProviderDecl& decl = RequireProvider(provider);
        const std::string what = "TSM." + provider;
        scope_.requireLogin(what);
        RowGuard guard{[&](const NamedValues& scope) { scope_.admitRow(scope, "um registro de " + what); },
                       [&](const std::string& sent) { return password_store::HashNew(*hasher_, sent); }};
        return providers_.applyUpdates(decl, delta, maxErrors, guard);
    });
}

std::vector<Value> SchoolSession::call(const std::string& method, const std::vector<Value>& args) {
    return Guarded([&] { return methods_.call(method, args); });
}

bool SchoolSession::logIn(const NamedValues& bound) {
    auto value = [&](const char* name) {
        auto it = std::find_if(bound.begin(), bound.end(), [&](const auto& nv) { return nv.first == name; });
        return it == bound.end() ? Value() : it->second;
    };
    const Value teacher = value("pIDPROFESSOR");
    if (teacher.isNull())
        return false;
    const int32_t id = teacher.asInteger();
    const Value password = value("pSENHA");
    // A locked teacher is answered as a wrong password, without looking at the one sent.
    if (throttle_->locked(id))
        return false;
    AccessScope scope;
    if (!password_store::Matches(*storage_, id, password.isNull() ? std::string() : password.asString()) ||
        !scope.bind(*storage_, id)) {
        throttle_->failed(id);
        return false;
    }
    throttle_->succeeded(id);
    scope_ = std::move(scope);
    return true;
}

} // namespace cadernal

#include "school_session.h"

#include "storage_error.h"

#include <algorithm>
#include <new>

namespace cadernal {

template <typename Work> auto SchoolSession::guarded(Work work) -> decltype(work()) {
    try {
        return work();
    } catch (const StorageError& e) {
        // The database's own text names tables and columns: it goes to the log, not to the client.
        if (log_)
            log_(address_ + ": erro no banco de dados: " + e.detail());
        throw;
    } catch (const ServerError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw; // the connection ends: nothing of this session can be trusted to continue
    } catch (const std::exception& e) {
        if (log_)
            log_(address_ + ": erro interno: " + e.what());
        throw ServerError("EServerError", "Erro interno do servidor ao atender o pedido.");
    }
}

SchoolSession::SchoolSession(std::unique_ptr<Storage> storage, std::shared_ptr<const PasswordHasher> hasher,
                             std::shared_ptr<LoginThrottle> throttle, SchoolLog log, std::string address)
    : storage_(std::move(storage)), log_(std::move(log)), address_(std::move(address)),
      passwords_(*storage_, std::move(hasher), std::move(throttle), log_, address_), providers_(*storage_),
      methods_(MethodContext{*storage_, scope_, passwords_}, preparations_) {}

ParamList SchoolSession::parameters(const std::string& provider) {
    return guarded([&] { return providers_.parameters(provider); });
}

ResultSet SchoolSession::open(const std::string& provider, const ParamList& params) {
    return guarded([&] {
        const ProviderDecl& decl = RequireProvider(provider);
        const std::optional<NamedValues> prepared = preparations_.take(provider);
        NamedValues bound = providers_.bind(decl, params, prepared ? &*prepared : nullptr);
        bool answered = true;
        switch (decl.access) {
        case ProviderAccess::Scoped:
            scope_.admitOpen(bound, "TSM." + provider);
            break;
        case ProviderAccess::Login:
            // What the login reads of others is limited to the session's own teacher: nobody before
            // the password check.
            bound.emplace_back(kSessionTeacher, scope_.bound() ? Value(scope_.teacher()) : Value());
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
    return guarded([&] {
        const ProviderDecl& decl = RequireProvider(provider);
        const std::string what = "TSM." + provider;
        scope_.requireLogin(what);
        RowGuard guard{[&](const NamedValues& scope) { scope_.admitRow(scope, "um registro de " + what); },
                       [&](const std::string& detail) {
                           if (log_)
                               log_(address_ + ": " + what + ": " + detail);
                       }};
        return providers_.applyUpdates(decl, delta, maxErrors, guard);
    });
}

std::vector<Value> SchoolSession::call(const std::string& method, const std::vector<Value>& args) {
    return guarded([&] { return methods_.call(method, args); });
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
    AccessScope scope;
    if (!passwords_.passes(id, password.isNull() ? std::string() : password.asString(), "login",
                           [&] { return scope.bind(*storage_, id); }))
        return false;
    scope_ = std::move(scope);
    return true;
}

} // namespace cadernal

#pragma once

#include "access_scope.h"
#include "login_throttle.h"
#include "password_check.h"
#include "password_hasher.h"
#include "preparations.h"
#include "provider_service.h"
#include "school_log.h"
#include "schoolserver/session_service.h"
#include "server_methods.h"
#include "storage.h"

#include <memory>
#include <string>

namespace cadernal {

// One client's session with the school: its own database connection, its own preparations,
// the teacher it is bound to by a password check, the providers and the server methods.
// Every failure leaves as a ServerError.
class SchoolSession : public SessionService {
public:
    SchoolSession(std::unique_ptr<Storage> storage, std::shared_ptr<const PasswordHasher> hasher,
                  std::shared_ptr<LoginThrottle> throttle, SchoolLog log, std::string address);

    ParamList parameters(const std::string& provider) override;
    ResultSet open(const std::string& provider, const ParamList& params) override;
    std::vector<ApplyError> applyUpdates(const std::string& provider, const Delta& delta,
                                         int maxErrors) override;
    std::vector<Value> call(const std::string& method, const std::vector<Value>& args) override;

private:
    // The password check of Dsp_SenhaProfConsulta: on a match the session is bound to the teacher.
    bool logIn(const NamedValues& bound);
    // Runs one request; what is not already a client's ServerError is logged and becomes one.
    template <typename Work> auto guarded(Work work) -> decltype(work());

    std::unique_ptr<Storage> storage_; // the session's connection
    SchoolLog log_;                    // the school's record of logins and failures
    std::string address_;              // the client's network address
    PasswordCheck passwords_;          // the login's check and the change of password, over storage_
    AccessScope scope_;                // what the session may reach
    Preparations preparations_;        // what its Cds_Dados_* calls prepared
    ProviderService providers_;        // providers over storage_
    ServerMethods methods_;            // server methods over storage_, scope_ and preparations_
};

} // namespace cadernal

#pragma once

#include "preparations.h"
#include "provider_service.h"
#include "schoolserver/session_service.h"
#include "server_methods.h"
#include "storage.h"

#include <memory>

namespace cadernal {

// One client's session with the school: its own database connection, its own preparations,
// the providers and the server methods. Every failure leaves as a ServerError.
class SchoolSession : public SessionService {
public:
    explicit SchoolSession(std::unique_ptr<Storage> storage);

    ParamList parameters(const std::string& provider) override;
    ResultSet open(const std::string& provider, const ParamList& params) override;
    std::vector<ApplyError> applyUpdates(const std::string& provider, const Delta& delta,
                                         int maxErrors) override;
    std::vector<Value> call(const std::string& method, const std::vector<Value>& args) override;

private:
    std::unique_ptr<Storage> storage_; // the session's connection
    Preparations preparations_;        // what its Cds_Dados_* calls prepared
    ProviderService providers_;        // providers over storage_
    ServerMethods methods_;            // server methods over storage_ and preparations_
};

} // namespace cadernal

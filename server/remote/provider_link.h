#pragma once

#include "connection.h"
#include "dataset/provider.h"

#include <string>

namespace cadernal {

// The remote datasets' way to their providers: each request goes over the
// connection to "<server class>.<provider>", one round trip each.
class ProviderLink : public Provider {
public:
    explicit ProviderLink(Connection& connection, std::string serverClassName = "TSM");

    const std::string& serverClassName() const { return serverClassName_; }
    void setServerClassName(std::string name) { serverClassName_ = std::move(name); }
    Connection& connection() { return connection_; }

    ParamList parameters(const std::string& provider) override;
    ResultSet open(const std::string& provider, const ParamList& params) override;
    std::vector<ApplyError> applyUpdates(const std::string& provider, const Delta& delta,
                                         int maxErrors) override;

private:
    Request request(RequestKind kind, const std::string& provider) const;

    Connection& connection_;      // the connection the requests travel on
    std::string serverClassName_; // the server class whose providers are reached
};

} // namespace cadernal

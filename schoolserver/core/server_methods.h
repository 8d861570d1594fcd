#pragma once

#include "access_scope.h"
#include "preparations.h"
#include "storage.h"

#include <string>
#include <vector>

namespace cadernal {

// The server methods of class TSM that this school serves (declared in server/catalogue/tsm_methods.h,
// handled in server_method_handlers.cpp), over one session's connection and preparations: typed
// ordinal arguments checked against each method's declaration.
class ServerMethods {
public:
    ServerMethods(Storage& storage, Preparations& preparations, const AccessScope& scope)
        : storage_(storage), preparations_(preparations), scope_(scope) {}

    // Raises ServerError: "ENotFound" for an unknown method, "ENotSupported" for the
    // registry, billing and contract methods, "EParamError" for a wrong argument,
    // "EAccessError" before the login or outside the teacher's scope.
    std::vector<Value> call(const std::string& method, const std::vector<Value>& args);

private:
    Storage& storage_;           // the session's connection
    Preparations& preparations_; // the session's prepared queries
    const AccessScope& scope_;   // what the session may reach
};

} // namespace cadernal

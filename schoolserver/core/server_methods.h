#pragma once

#include "preparations.h"
#include "server_method_table.h"

#include <string>
#include <vector>

namespace cadernal {

// The server methods of class TSM that this school serves (declared in server/catalogue/tsm_methods.h,
// handled in server_method_handlers.cpp), over one session's context and preparations: typed
// ordinal arguments checked against each method's declaration.
class ServerMethods {
public:
    ServerMethods(MethodContext session, Preparations& preparations)
        : session_(session), preparations_(preparations) {}

    // Raises ServerError: "ENotFound" for an unknown method, "ENotSupported" for the
    // registry, billing and contract methods, "EParamError" for a wrong argument,
    // "EAccessError" before the login or outside the teacher's scope.
    std::vector<Value> call(const std::string& method, const std::vector<Value>& args);

private:
    MethodContext session_;      // the session's connection, scope and password checks
    Preparations& preparations_; // the session's prepared queries
};

// Whether the method (named without its server class) only prepares a provider's open: it reads
// nothing and writes nothing.
bool PreparesAProvider(const std::string& method);

} // namespace cadernal

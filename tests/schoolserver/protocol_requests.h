/*
 * Builds wire requests for the protocol tests. Each helper sets the kind, prefixes the provider or
 * method with "TSM." and moves its payload in. An action carries only its id and its steps, and
 * each step names its own target.
 */
#pragma once

#include "wire/message.h"

#include <string>
#include <utility>
#include <vector>

namespace cadernal::testing {

// Requests to a provider or method of TSM, alone or as an action's steps.
inline Request OpenRequest(const std::string& provider, ParamList params) {
    Request r;
    r.kind = RequestKind::OpenProvider;
    r.name = "TSM." + provider;
    r.params = std::move(params);
    return r;
}

inline Request ApplyRequest(const std::string& provider, Delta delta, int maxErrors = 0) {
    Request r;
    r.kind = RequestKind::ApplyDelta;
    r.name = "TSM." + provider;
    r.delta = std::move(delta);
    // 0 is the default error limit passed on with every delta built here.
    r.maxErrors = maxErrors;
    return r;
}

inline Request CallRequest(const std::string& method, std::vector<Value> args) {
    Request r;
    r.kind = RequestKind::CallMethod;
    r.name = "TSM." + method;
    r.args = std::move(args);
    return r;
}

inline Request ParamsRequest(const std::string& provider) {
    Request r;
    r.kind = RequestKind::GetParams;
    r.name = "TSM." + provider;
    return r;
}

inline Request ActionRequest(std::string id, std::vector<Request> steps) {
    Request r;
    r.kind = RequestKind::Action;
    r.actionId = std::move(id);
    r.steps = std::move(steps);
    return r;
}

} // namespace cadernal::testing

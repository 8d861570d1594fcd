#pragma once

#include "dataset/provider.h"

#include <memory>
#include <string>
#include <vector>

namespace cadernal {

// Everything one client session may ask of the school once the frames are decoded:
// the providers (parameters, open, apply) and the server methods of class TSM.
// One instance per connection, used by one thread at a time; failures are thrown
// as ServerError.
class SessionService : public Provider {
public:
    // Calls "TSM.<method>" with ordinal arguments; answers the results in ordinal
    // order after the inputs (empty for a method without result).
    virtual std::vector<Value> call(const std::string& method, const std::vector<Value>& args) = 0;
};

} // namespace cadernal

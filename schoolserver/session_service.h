#pragma once

#include "dataset/provider.h"
#include "wire/message.h"

#include <string>
#include <string_view>
#include <vector>

namespace cadernal {

// What applying a delta answers: the rows that failed and the keys given to inserted rows sent
// with placeholders.
struct AppliedDelta {
    std::vector<ApplyError> errors;
    std::vector<AssignedKey> keys;
};

// Everything one client session may ask of the school once the frames are decoded:
// the providers (parameters, open, apply), the server methods of class TSM, actions and the
// resumption of a login. One instance per connection, used by one thread at a time; failures
// are thrown as ServerError.
class SessionService : public Provider {
public:
    // Calls "TSM.<method>" with ordinal arguments; answers the results in ordinal
    // order after the inputs (empty for a method without result).
    virtual std::vector<Value> call(const std::string& method, const std::vector<Value>& args) = 0;
    // Applies the delta as applyUpdates does; answers the failed rows and the keys assigned.
    virtual AppliedDelta apply(const std::string& provider, const Delta& delta, int maxErrors) = 0;
    std::vector<ApplyError> applyUpdates(const std::string& provider, const Delta& delta,
                                         int maxErrors) final {
        return apply(provider, delta, maxErrors).errors;
    }
    // Runs an action's steps (see serveSteps) as one unit: answers ActionDone, or the Error of
    // the step that failed.
    virtual Reply act(const Request& action) = 0;
    // Binds a session just opened to the login a resume token carries on; false (the session
    // stays as it was) when the token is unknown, expired or revoked.
    virtual bool resume(const std::string& token) = 0;

    // Answers one request addressed as "TSM.<provider or method>", or an action: the one place
    // where a request's kind becomes a call of this service, for single requests and for the
    // steps of an action alike. The reply's id is left to the caller.
    Reply serve(const Request& request);

protected:
    // Serves an action's steps in order until one fails. A step's failure, a refused row of a
    // delta included (an action tolerates none, whatever its maxErrors), answers that step's
    // Error with `failedStep`; otherwise ActionDone with each step's reply.
    Reply serveSteps(const std::vector<Request>& steps);

private:
    enum class RowFailures { Listed, Raised };
    Reply serveOne(const Request& request, RowFailures rowFailures);
};

// Providers and methods are addressed as "<server class>.<name>"; the school has one class.
inline constexpr std::string_view kServerClassPrefix = "TSM.";

} // namespace cadernal

#pragma once

#include "delta.h"
#include "field_def.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace cadernal {

// A failure the server reports for a request: a class (for example "EDatabaseError",
// "ENotSupported", "EAuthError") and a message for the teacher. Thrown by the server's
// services, carried in the error reply, and thrown again on the client side.
class ServerError : public std::runtime_error {
public:
    ServerError(std::string errorClass, const std::string& message)
        : std::runtime_error(message), errorClass_(std::move(errorClass)) {}
    const std::string& errorClass() const { return errorClass_; }

private:
    std::string errorClass_;
};

// Where a remote dataset gets its rows and sends its changes: the school server
// through the connection in the program, a local table in tests of the dataset itself.
class Provider {
public:
    virtual ~Provider() = default;

    // The parameters the provider announces (names and types, values empty).
    virtual ParamList parameters(const std::string& provider) = 0;
    virtual ResultSet open(const std::string& provider, const ParamList& params) = 0;
    // Applies the delta row by row; stops after more than maxErrors failures
    // (maxErrors -1: never stops). Answers the rows that failed.
    virtual std::vector<ApplyError> applyUpdates(const std::string& provider, const Delta& delta,
                                                 int maxErrors) = 0;
};

} // namespace cadernal

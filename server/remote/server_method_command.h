#pragma once

#include "connection.h"

#include <string>
#include <vector>

namespace cadernal {

// One server method as the proxy calls it: a command of type "DataSnap.ServerMethod"
// whose text is "<server class>.<method>", with parameters by ordinal. Preparing is
// local (nothing travels); each execution is one round trip whose results take the
// ordinals after the inputs.
class ServerMethodCommand {
public:
    static constexpr const char* CommandType = "DataSnap.ServerMethod";

    ServerMethodCommand(Connection& connection, std::string text);

    const std::string& text() const { return text_; }
    void prepare() { prepared_ = true; }
    bool prepared() const { return prepared_; }

    void setParam(size_t ordinal, Value value);
    // Raises ServerError when the command is not prepared or the server fails.
    void execute();
    // Raises ServerError ("EProtocolError") when the server answered no value at that ordinal.
    const Value& param(size_t ordinal) const;

private:
    Connection& connection_;     // where the command is executed
    std::string text_;           // "TSM.<method>"
    bool prepared_ = false;      // prepare() was called
    std::vector<Value> inputs_;  // values set by ordinal
    std::vector<Value> results_; // answers of the last execution, from ordinal inputs_.size()
};

} // namespace cadernal

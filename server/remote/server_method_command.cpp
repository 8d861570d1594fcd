/*
 * Holds a server method's text and its ordinal inputs, sends them as one CallMethod request per
 * execute, and reads the answers at the ordinals after the inputs.
 */
#include "server_method_command.h"

#include "wire/message.h"

namespace cadernal {

ServerMethodCommand::ServerMethodCommand(Connection& connection, std::string text)
    : connection_(connection), text_(std::move(text)) {}

void ServerMethodCommand::setParam(size_t ordinal, Value value) {
    if (ordinal >= inputs_.size())
        inputs_.resize(ordinal + 1);
    inputs_[ordinal] = std::move(value);
}

void ServerMethodCommand::execute() {
    if (!prepared_)
        throw ServerError(ProtocolErrorClass, "Comando '" + text_ + "' executado sem preparação.");
    Request r;
    r.kind = RequestKind::CallMethod;
    r.name = text_;
    r.args = inputs_;
    // Clearing first means a failed exchange leaves no stale results for param() to read.
    results_.clear();
    results_ = std::move(connection_.execute(std::move(r)).values);
}

const Value& ServerMethodCommand::param(size_t ordinal) const {
    if (ordinal < inputs_.size())
        return inputs_[ordinal];
    // Example: with two inputs set, ordinal 2 reads results_[0]; setting a higher input later
    // shifts where the results are found.
    if (ordinal - inputs_.size() < results_.size())
        return results_[ordinal - inputs_.size()];
    throw ServerError(ProtocolErrorClass, "O servidor não devolveu o resultado " + std::to_string(ordinal) +
                                              " de '" + text_ + "'.");
}

} // namespace cadernal

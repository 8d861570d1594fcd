#include "server_action.h"

#include "server/remote/transport_error.h"
#include "wire/message_codec.h"

namespace cadernal {

ServerAction::ServerAction(Connection& connection, ActionIds& ids, std::string serverClass,
                           const std::function<bool()>* renewLogin)
    : connection_(connection), ids_(ids), serverClass_(std::move(serverClass)), renewLogin_(renewLogin) {}

Request ServerAction::stepFor(RequestKind kind, std::string_view name) const {
    Request step;
    step.kind = kind;
    step.name = serverClass_ + "." + std::string(name);
    return step;
}

size_t ServerAction::add(Request step, DataSet* dataSet, OutgoingChanges changes) {
    steps_.push_back(std::move(step));
    targets_.push_back({dataSet, std::move(changes)});
    return steps_.size() - 1;
}

void ServerAction::apply(DataSet& dataSet) {
    OutgoingChanges changes = dataSet.outgoingChanges();
    if (changes.delta.rows.empty())
        return;
    Request step = stepFor(RequestKind::ApplyDelta, dataSet.providerName());
    step.delta = changes.delta;
    writes_ = true;
    add(std::move(step), &dataSet, std::move(changes));
}

void ServerAction::open(DataSet& dataSet) {
    Request step = stepFor(RequestKind::OpenProvider, dataSet.providerName());
    step.params = dataSet.params().list();
    add(std::move(step), &dataSet);
}

void ServerAction::send() {
    if (steps_.empty())
        return;
    Request action;
    action.kind = RequestKind::Action;
    action.steps = steps_;
    // Reads may run twice and need no id; writes are applied once by theirs.
    const std::string steps = writes_ ? message_codec::encode(action) : std::string();
    if (writes_)
        action.actionId = ids_.idFor(steps);
    Reply reply;
    try {
        reply = exchange(action);
    } catch (const StepError& e) {
        ids_.answered(steps);
        refused(e);
    } catch (const TransportError&) {
        throw; // the id waits: the same steps sent again keep it
    } catch (const ServerError&) {
        ids_.answered(steps);
        throw;
    }
    ids_.answered(steps);
    if (reply.steps.size() != steps_.size())
        throw TransportError("Servidor desconectado: resposta da ação incompleta.");
    takeReplies(reply.steps);
}

Reply ServerAction::exchange(const Request& action) {
    try {
        return connection_.execute(action);
    } catch (const LoginLost&) {
        if (!renewLogin())
            throw;
    } catch (const ServerError& e) {
        // A session that lost its login refuses everything until the login is renewed.
        if (!connection_.loginLost() || e.errorClass() != "EAccessError" || !renewLogin())
            throw;
    }
    return connection_.execute(action);
}

bool ServerAction::renewLogin() const {
    return renewLogin_ && *renewLogin_ && (*renewLogin_)();
}

void ServerAction::takeReplies(const std::vector<Reply>& replies) {
    replies_ = replies;
    for (size_t i = 0; i < steps_.size(); ++i) {
        DataSet* dataSet = targets_[i].dataSet;
        if (!dataSet)
            continue;
        if (steps_[i].kind == RequestKind::ApplyDelta) {
            dataSet->mergeApplied(targets_[i].changes, {}, replies_[i].keys);
        } else {
            dataSet->close();
            dataSet->openWith(std::move(replies_[i].result));
        }
    }
}

void ServerAction::refused(const StepError& e) const {
    if (e.step() < targets_.size() && steps_[e.step()].kind == RequestKind::ApplyDelta)
        throw ServerError(e.errorClass(), "O servidor recusou a gravação em " +
                                              targets_[e.step()].dataSet->name() + ": " + e.what());
    throw ServerError(e.errorClass(), e.what());
}

const Value& ServerAction::resultValue(size_t step) const {
    if (step >= replies_.size() || replies_[step].values.empty())
        throw ServerError(ProtocolErrorClass,
                          "O servidor não devolveu o resultado de '" + steps_.at(step).name + "'.");
    return replies_[step].values.front();
}

} // namespace cadernal

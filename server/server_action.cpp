#include "server_action.h"

#include "server/remote/transport_error.h"
#include "wire/message_codec.h"

namespace cadernal {

ServerAction::ServerAction(Connection& connection, ActionIds& ids, std::string serverClass)
    : connection_(connection), ids_(ids), serverClass_(std::move(serverClass)) {}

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
    if (writes_)
        action.actionId = ids_.idFor(message_codec::encode(action));
    Reply reply;
    try {
        reply = connection_.execute(std::move(action));
    } catch (const StepError& e) {
        ids_.answered();
        refused(e);
    } catch (const ServerError&) {
        ids_.answered();
        throw;
    }
    // A TransportError leaves the id unanswered: the same steps sent again keep it.
    ids_.answered();
    if (reply.steps.size() != steps_.size())
        throw TransportError("Servidor desconectado: resposta da ação incompleta.");
    takeReplies(reply.steps);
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

#include "server_action.h"

#include "server/placeholders.h"
#include "server/remote/transport_error.h"
#include "wire/message_codec.h"

#include <stdexcept>

namespace cadernal {

ServerAction::ServerAction(Connection& connection, ActionIds& ids, std::string serverClass, ActionHooks hooks)
    : connection_(connection), ids_(ids), serverClass_(std::move(serverClass)), hooks_(hooks) {}

void ServerAction::keepWhenOffline(std::string descricao, std::string escopo) {
    descricao_ = std::move(descricao);
    escopo_ = std::move(escopo);
    mayWait_ = true;
}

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

ServerAction::Delivery ServerAction::send() {
    if (steps_.empty())
        return Delivery::Stored;
    Request action;
    action.kind = RequestKind::Action;
    action.steps = steps_;
    // Reads may run twice and need no id; writes are applied once by theirs.
    const std::string steps = writes_ ? message_codec::encode(action) : std::string();
    if (writes_)
        action.actionId = ids_.idFor(steps);
    // A change of a row a kept save inserts follows that save: the server knows the row only once
    // it is stored, and the journal's sender then names it by its key.
    if (mayWait_ && writes_ && hooks_.journal &&
        (hooks_.journal->waiting() || !NamedPlaceholders(steps_).empty()) &&
        keep(action, steps,
             TransportError(
                 "Servidor desconectado: há lançamentos pendentes que ainda não chegaram ao servidor.")))
        return Delivery::Queued;
    Reply reply;
    try {
        reply = exchange(action);
    } catch (const StepError& e) {
        ids_.answered(steps);
        refused(e);
    } catch (const TransportError& e) {
        if (keep(action, steps, e))
            return Delivery::Pending;
        throw; // the id waits: the same steps sent again keep it
    } catch (const ServerError&) {
        ids_.answered(steps);
        throw;
    }
    ids_.answered(steps);
    if (reply.steps.size() != steps_.size())
        throw TransportError("Servidor desconectado: resposta da ação incompleta.");
    takeReplies(reply.steps);
    return Delivery::Stored;
}

bool ServerAction::keep(Request& action, const std::string& steps, const TransportError& lost) {
    if (!mayWait_ || !writes_ || !hooks_.journal)
        return false;
    for (int32_t placeholder : NamedPlaceholders(steps_))
        if (!hooks_.journal->knows(placeholder)) {
            ids_.answered(steps); // refused here, never sent
            throw std::runtime_error(
                "Esta gravação altera um lançamento novo que nunca chegou ao servidor: a gravação "
                "pendente que o criava foi descartada. Busque os dados de novo e digite outra vez.");
        }
    try {
        hooks_.journal->keep({action.actionId, message_codec::encode(action), descricao_, escopo_});
    } catch (const std::exception& e) {
        throw TransportError(std::string(lost.what()) +
                             "\nA gravação também não pôde ficar pendente neste computador: " + e.what());
    }
    // The journal owns the id now; the same steps typed again are another save.
    ids_.answered(steps);
    for (size_t i = 0; i < steps_.size(); ++i) {
        DataSet* dataSet = targets_[i].dataSet;
        if (!dataSet)
            continue;
        if (steps_[i].kind == RequestKind::ApplyDelta)
            dataSet->mergeApplied(targets_[i].changes, {}, {});
        else
            dataSet->close(); // its rows would not show the save: the next write reads them again
    }
    return true;
}

Reply ServerAction::resend(const Request& action) {
    return exchange(action);
}

Reply ServerAction::exchange(const Request& action) {
    try {
        return connection_.execute(action);
    } catch (const LoginLost&) {
        if (!renewLogin())
            throw;
    } catch (const ServerError& e) {
        // A session that lost its login refuses everything until the login is renewed; told as
        // the lost login it is, not as the server's refusal of a stranger.
        if (!connection_.loginLost() || e.errorClass() != "EAccessError")
            throw;
        if (!renewLogin())
            throw LoginLost();
    }
    return connection_.execute(action);
}

bool ServerAction::renewLogin() const {
    return hooks_.renewLogin && *hooks_.renewLogin && (*hooks_.renewLogin)();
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

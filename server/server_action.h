#pragma once

#include "action_ids.h"
#include "action_journal.h"
#include "dataset/data_set.h"
#include "server/catalogue/tsm_methods.h"
#include "server/remote/connection.h"
#include "server/remote/transport_error.h"

#include <functional>
#include <string>
#include <vector>

namespace cadernal {

// What the data module lends its actions, each part optional.
struct ActionHooks {
    // Asked to renew a login the server no longer knows; when it does, the action is sent again.
    const std::function<bool()>* renewLogin = nullptr;
    // Where a save kept for later goes; none: every failure reaches the caller.
    ActionJournal* journal = nullptr;
};

// One user action on the wire: its steps (change logs to apply, server methods to call,
// datasets to open) travel as one request, which the server runs in one transaction: all
// stored or nothing. An action that writes carries an id from ActionIds, so sending it again
// after a lost answer never applies it twice. Made by the data module (TDM::beginAction).
//
// A save whose rules the client checks alone (attendance, content, evaluation marks) may be kept
// for later (keepWhenOffline): when the server cannot be reached it goes to the data module's
// journal with its id instead of failing, and the datasets take it as stored, their new rows
// still under placeholder keys until the journal is sent; a later save may change them meanwhile.
class ServerAction {
public:
    ServerAction(Connection& connection, ActionIds& ids, std::string serverClass, ActionHooks hooks = {});

    // Adds the dataset's change log as a step; nothing when the log is empty.
    void apply(DataSet& dataSet);
    // Adds a call of server method M; answers the step to read its result from after send().
    template <typename M, typename... Given>
    requires TSM::Declared<M> && CallableWith<M, Given...> size_t call(const Given&... args) {
        Request step = stepFor(RequestKind::CallMethod, M::name);
        step.args = ArgumentValues<M>(args...);
        writes_ = writes_ || !IsPreparation<M>;
        return add(std::move(step), nullptr);
    }
    // Adds the open of the dataset with its parameters as they are set; the dataset is
    // (re)opened with the rows when the action succeeds.
    void open(DataSet& dataSet);

    bool empty() const { return steps_.empty(); }

    // Lets the action wait in the journal when the server cannot be reached: `descricao` tells
    // the teacher what it is, `escopo` names the records it writes.
    void keepWhenOffline(std::string descricao, std::string escopo);

    // How a sent action ended without an error.
    enum class Delivery {
        Stored,  // the server stored it
        Pending, // the server could not be reached: kept in the journal, sent when the link is back
        Queued,  // kept in the journal behind earlier saves not sent yet, the server not asked:
                 // the link may well be up (an earlier save waits, refused, for the teacher)
    };

    // Sends the steps, one round trip. On success the applied change logs are merged (new rows
    // take their keys) and the opened datasets hold their rows. On failure nothing changes on
    // this side: the change logs keep the teacher's entries. A refused step raises ServerError
    // naming its dataset; a lost link TransportError (LoginLost when the login is gone), unless
    // the action may wait and the journal kept it: then the change logs are merged as stored,
    // the datasets it would have read are closed (read again by the next write) and Pending is
    // answered. While the journal holds saves not sent yet, a save that may wait goes straight
    // behind them, unsent, so that saves reach the server in the order they were made; so does one
    // that changes or deletes a row a kept save inserts (its key still a placeholder), whose key
    // the journal's sender puts in once the server gave it. Both answer Queued. A save naming a placeholder
    // the journal does not know (its save was discarded) raises std::runtime_error, unsent.
    Delivery send();

    // Sends a request kept earlier, as it was made, under its own id (with a renewed login when
    // the server lost it); answers the reply. Raises as send() does, and never keeps it again.
    Reply resend(const Request& action);

    // The result of the call added as `step`.
    template <typename M> typename M::Result result(size_t step) const {
        return WireType<typename M::Result>::fromValue(resultValue(step));
    }

private:
    // What a step's answer goes back to: the dataset applied or opened, none for a call.
    struct Target {
        DataSet* dataSet = nullptr;
        OutgoingChanges changes; // for an apply
    };

    Request stepFor(RequestKind kind, std::string_view name) const;
    // One sending, and one more after a renewed login.
    Reply exchange(const Request& action);
    bool renewLogin() const;
    size_t add(Request step, DataSet* dataSet, OutgoingChanges changes = {});
    void takeReplies(const std::vector<Reply>& replies);
    [[noreturn]] void refused(const StepError& e) const;
    // Keeps the unsent action in the journal when it may wait; false when it may not.
    bool keep(Request& action, const std::string& steps, const TransportError& lost);
    const Value& resultValue(size_t step) const;

    Connection& connection_;
    ActionIds& ids_;
    std::string serverClass_;     // "TSM"
    std::vector<Request> steps_;  // in order
    std::vector<Target> targets_; // one a step
    std::vector<Reply> replies_;  // each step's answer, after send()
    bool writes_ = false;         // a step stores something: the action needs an id
    ActionHooks hooks_;           // the data module's, each may be missing
    std::string descricao_;       // set by keepWhenOffline
    std::string escopo_;          // set by keepWhenOffline
    bool mayWait_ = false;        // set by keepWhenOffline
};

} // namespace cadernal

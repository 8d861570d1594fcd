#pragma once

#include "action_ids.h"
#include "dataset/data_set.h"
#include "server/catalogue/tsm_methods.h"
#include "server/remote/connection.h"
#include "server/remote/transport_error.h"

#include <functional>
#include <string>
#include <vector>

namespace cadernal {

// One user action on the wire: its steps (change logs to apply, server methods to call,
// datasets to open) travel as one request, which the server runs in one transaction: all
// stored or nothing. An action that writes carries an id from ActionIds, so sending it again
// after a lost answer never applies it twice. Made by the data module (TDM::beginAction).
class ServerAction {
public:
    // `renewLogin`, when given and set, is asked to renew a login the server no longer knows;
    // when it does, the action is sent again.
    ServerAction(Connection& connection, ActionIds& ids, std::string serverClass,
                 const std::function<bool()>* renewLogin = nullptr);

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

    // Sends the steps, one round trip. On success the applied change logs are merged (new rows
    // take their keys) and the opened datasets hold their rows. On failure nothing changes on
    // this side: the change logs keep the teacher's entries. A refused step raises ServerError
    // naming its dataset; a lost link TransportError (LoginLost when the login is gone).
    void send();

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
    const Value& resultValue(size_t step) const;

    Connection& connection_;
    ActionIds& ids_;
    std::string serverClass_;                 // "TSM"
    std::vector<Request> steps_;              // in order
    std::vector<Target> targets_;             // one a step
    std::vector<Reply> replies_;              // each step's answer, after send()
    bool writes_ = false;                     // a step stores something: the action needs an id
    const std::function<bool()>* renewLogin_; // the data module's, may be empty
};

} // namespace cadernal

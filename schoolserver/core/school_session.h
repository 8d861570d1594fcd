#pragma once

#include "access_scope.h"
#include "housekeeping.h"
#include "login_throttle.h"
#include "password_check.h"
#include "password_hasher.h"
#include "placeholder_keys.h"
#include "preparations.h"
#include "provider_service.h"
#include "resume_tokens.h"
#include "school_log.h"
#include "schoolserver/session_service.h"
#include "server_methods.h"
#include "storage.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace cadernal {

// One client's session with the school: its own database connection, its own preparations,
// the teacher it is bound to by a password check or a resume token, the providers, the server
// methods and actions. Every failure leaves as a ServerError.
class SchoolSession : public SessionService {
public:
    SchoolSession(std::unique_ptr<Storage> storage, std::shared_ptr<const PasswordHasher> hasher,
                  std::shared_ptr<LoginThrottle> throttle, std::shared_ptr<ForgetSchedule> forgetting,
                  SchoolLog log, std::chrono::hours resumeValidity, std::string address, std::string label);

    ParamList parameters(const std::string& provider) override;
    ResultSet open(const std::string& provider, const ParamList& params) override;
    AppliedDelta apply(const std::string& provider, const Delta& delta, int maxErrors) override;
    std::vector<Value> call(const std::string& method, const std::vector<Value>& args) override;
    // One transaction on the session's connection: a read one for an action of reads only without
    // an id, a write one otherwise. An action with an id needs the login; applied once per teacher
    // and id, it is answered from the stored reply when sent again.
    Reply act(const Request& action) override;
    bool resume(const std::string& token) override;

private:
    // What the session holds between requests; a failed action leaves it as it found it.
    struct State {
        AccessScope scope;         // what the session may reach
        Preparations preparations; // what its Cds_Dados_* calls prepared
        std::string resumeHash;    // the hash of its resume token; empty: none
    };

    // The password check of Dsp_SenhaProfConsulta: on a match the session is bound to the teacher.
    bool logIn(const NamedValues& bound);
    // The action's steps and, when it has an id, its record, in the open transaction; `before` is
    // the session's state when the action came.
    Reply runAction(const Request& action, const State& before);
    // Serves the steps and, when they succeed and the action has an id, records it.
    Reply serveAndRecord(const Request& action, int32_t teacher);
    // serveAndRecord with the new rows sent together held to go with the next statement (one round
    // trip fewer for each such delta), in a savepoint of its own. Should that fail while held rows
    // are unsent or failed, it is undone and the steps run again with each statement sent as it
    // comes: a failure is then told by the step and the row it belongs to, and nothing of a failed
    // held row reaches the record. The second run starts from `before`.
    Reply serveHoldingRows(const Request& action, int32_t teacher, const State& before);
    // Sends the action's first statements in the open transaction: its look-up among the applied
    // ones (when it has an id) and the reservation of the keys its new rows may take, which it then
    // holds. Answers the stored reply of an action applied already.
    std::optional<std::string> startAction(const Request& action, int32_t teacher);
    // The slow work of the action's steps that needs no transaction (the checks and hashes of its
    // changes of password), done before its transaction begins.
    void prepareSlowWork(const Request& action);
    // Forgets what the running action left in the session besides its state: placeholders, prepared work.
    void endAction();
    // The school's log with every line starting with `label` and, once logged in, the teacher.
    SchoolLog labelled(SchoolLog log, std::string label);
    // Runs one request; what is not already a client's ServerError is logged and becomes one.
    template <typename Work> auto guarded(Work work) -> decltype(work());

    std::unique_ptr<Storage> storage_;           // the session's connection
    std::shared_ptr<ForgetSchedule> forgetting_; // the school's, shared by its sessions
    SchoolLog log_;                              // the school's record, lines labelled with the session
    std::string address_;                        // the client's network address
    State state_;                                // scope, preparations, resume token
    PasswordCheck passwords_;                   // the login's check and the change of password, over storage_
    ResumeTokens resumeTokens_;                 // the session's resume token, over storage_
    ProviderService providers_;                 // providers over storage_
    ServerMethods methods_;                     // server methods over storage_, the scope and preparations
    std::optional<PlaceholderKeys> actionKeys_; // the running action's placeholders; none between actions
    RowSending rowSending_ = RowSending::AtOnce; // how the running action's new rows are sent
};

} // namespace cadernal

#include "school_session.h"

#include "applied_actions.h"
#include "argument_check.h"
#include "delta_applier.h"
#include "id_generator.h"
#include "provider_decl.h"
#include "storage_error.h"
#include "transaction.h"
#include "wire/message_codec.h"

#include <algorithm>
#include <map>
#include <new>
#include <stdexcept>

namespace cadernal {

namespace {

// Parameter lists, opens and preparations: an action of these alone reads the database only.
bool ReadsOnly(const std::vector<Request>& steps) {
    return std::all_of(steps.begin(), steps.end(), [](const Request& step) {
        switch (step.kind) {
        case RequestKind::GetParams:
        case RequestKind::OpenProvider:
            return true;
        case RequestKind::CallMethod:
            return step.name.starts_with(kServerClassPrefix) &&
                   PreparesAProvider(step.name.substr(kServerClassPrefix.size()));
        default:
            return false;
        }
    });
}

// A login step: the open of the provider that checks a teacher's password.
bool IsLogin(const Request& step) {
    if (step.kind != RequestKind::OpenProvider || !step.name.starts_with(kServerClassPrefix))
        return false;
    const ProviderDecl* decl = FindProvider(step.name.substr(kServerClassPrefix.size()));
    return decl && decl->access == ProviderAccess::PasswordCheck;
}

bool IsPasswordChange(const Request& step) {
    return step.kind == RequestKind::CallMethod && step.name.starts_with(kServerClassPrefix) &&
           step.name.substr(kServerClassPrefix.size()) == TSM::Altera_Senha::name;
}

// The changes of password an action asks for, in order, up to its first login step: the steps
// after one may speak for another teacher. Steps with arguments the method refuses are left out.
std::vector<PasswordChange> PasswordChanges(const std::vector<Request>& steps) {
    const auto text = [](const Value& v) { return !v.isNull() && Accepts(ValueType::Text, v); };
    std::vector<PasswordChange> changes;
    for (const Request& step : steps) {
        if (IsLogin(step))
            break;
        if (IsPasswordChange(step) && step.args.size() == 2 && text(step.args[0]) && text(step.args[1]))
            changes.push_back({step.args[0].asString(), step.args[1].asString()});
    }
    return changes;
}

// Whether running the steps again, once undone, repeats nothing outside the database: a password's
// check counts against its login, and a change of password takes the hash prepared for it.
bool Repeatable(const std::vector<Request>& steps) {
    return std::none_of(steps.begin(), steps.end(),
                        [](const Request& step) { return IsLogin(step) || IsPasswordChange(step); });
}

// The new keys the action's deltas may take, by generator: one for each placeholder their new
// rows give as their own id.
std::map<std::string, int32_t> KeysAhead(const std::vector<Request>& steps) {
    DeltaApplier::GeneratorPlaceholders placeholders;
    for (const Request& step : steps)
        if (step.kind == RequestKind::ApplyDelta && step.name.starts_with(kServerClassPrefix))
            if (const ProviderDecl* decl = FindProvider(step.name.substr(kServerClassPrefix.size())))
                DeltaApplier::NewPlaceholders(*decl, step.delta, placeholders);
    std::map<std::string, int32_t> counts;
    for (const auto& [generator, placeholder] : placeholders)
        ++counts[generator];
    return counts;
}

// The reply an action got when first applied, told as a replay.
Reply Replayed(const std::string& stored) {
    Reply reply;
    std::string error;
    if (!message_codec::decode(stored, reply, error))
        throw std::runtime_error("resposta guardada de uma ação ilegível: " + error);
    reply.replayed = true;
    return reply;
}

} // namespace

template <typename Work> auto SchoolSession::guarded(Work work) -> decltype(work()) {
    try {
        return work();
    } catch (const StorageError& e) {
        // The database's own text names tables and columns: it goes to the log, not to the client.
        if (log_)
            log_("erro no banco de dados: " + e.detail());
        throw;
    } catch (const ServerError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw; // the connection ends: nothing of this session can be trusted to continue
    } catch (const std::exception& e) {
        if (log_)
            log_(std::string("erro interno: ") + e.what());
        throw ServerError("EServerError", "Erro interno do servidor ao atender o pedido.");
    }
}

SchoolSession::SchoolSession(std::unique_ptr<Storage> storage, std::shared_ptr<const PasswordHasher> hasher,
                             std::shared_ptr<LoginThrottle> throttle,
                             std::shared_ptr<ForgetSchedule> forgetting, SchoolLog log,
                             std::chrono::hours resumeValidity, std::string address, std::string label)
    : storage_(std::move(storage)), forgetting_(std::move(forgetting)),
      log_(labelled(std::move(log), std::move(label))), address_(std::move(address)),
      passwords_(*storage_, std::move(hasher), std::move(throttle), log_, address_),
      resumeTokens_(*storage_, resumeValidity, log_, address_, state_.resumeHash), providers_(*storage_),
      methods_(MethodContext{*storage_, state_.scope, passwords_, resumeTokens_}, state_.preparations) {}

SchoolLog SchoolSession::labelled(SchoolLog log, std::string label) {
    if (!log)
        return log;
    // Read when a line is written: the teacher is known only after the login.
    return [this, log = std::move(log), label = std::move(label)](const std::string& line) {
        std::string who = label;
        if (state_.scope.bound())
            who +=
                (who.empty() ? "" : " ") + std::string("professor=") + std::to_string(state_.scope.teacher());
        log(who.empty() ? line : who + " " + line);
    };
}

ParamList SchoolSession::parameters(const std::string& provider) {
    return guarded([&] { return providers_.parameters(provider); });
}

ResultSet SchoolSession::open(const std::string& provider, const ParamList& params) {
    return guarded([&] {
        const ProviderDecl& decl = RequireProvider(provider);
        const std::optional<NamedValues> prepared = state_.preparations.take(provider);
        NamedValues bound = providers_.bind(decl, params, prepared ? &*prepared : nullptr);
        bool answered = true;
        switch (decl.access) {
        case ProviderAccess::Scoped:
            state_.scope.admitOpen(bound, "TSM." + provider);
            break;
        case ProviderAccess::Login:
            // What the login reads of others is limited to the session's own teacher: nobody before
            // the password check.
            bound.emplace_back(kSessionTeacher,
                               state_.scope.bound() ? Value(state_.scope.teacher()) : Value());
            break;
        case ProviderAccess::PasswordCheck:
            answered = logIn(bound);
            break;
        }
        ResultSet result = providers_.run(decl, bound);
        if (!answered)
            result.rows.clear();
        return result;
    });
}

AppliedDelta SchoolSession::apply(const std::string& provider, const Delta& delta, int maxErrors) {
    return guarded([&] {
        const ProviderDecl& decl = RequireProvider(provider);
        const std::string what = "TSM." + provider;
        state_.scope.requireLogin(what);
        RowGuard guard{
            [&](const NamedValues& scope) { state_.scope.admitRow(scope, "um registro de " + what); },
            [&](const std::string& detail) {
                if (log_)
                    log_(what + ": " + detail);
            }};
        // A delta sent alone is its own unit of work; an action's deltas share the action's.
        PlaceholderKeys ownKeys;
        return actionKeys_ ? providers_.applyUpdates(decl, delta, maxErrors, guard, *actionKeys_, rowSending_)
                           : providers_.applyUpdates(decl, delta, maxErrors, guard, ownKeys);
    });
}

std::vector<Value> SchoolSession::call(const std::string& method, const std::vector<Value>& args) {
    return guarded([&] { return methods_.call(method, args); });
}

Reply SchoolSession::act(const Request& action) {
    return guarded([&] {
        const State saved = state_;
        try {
            Reply reply = runAction(action, saved);
            endAction();
            if (reply.kind == ReplyKind::Error)
                state_ = saved;
            return reply;
        } catch (...) {
            endAction();
            state_ = saved;
            throw;
        }
    });
}

void SchoolSession::endAction() {
    actionKeys_.reset();
    rowSending_ = RowSending::AtOnce;
    passwords_.forgetPrepared();
}

void SchoolSession::prepareSlowWork(const Request& action) {
    const std::vector<PasswordChange> changes = PasswordChanges(action.steps);
    if (changes.empty() || !state_.scope.bound())
        return; // before the login its steps are refused anyway
    const int32_t teacher = state_.scope.teacher();
    // Applied already: answered from its record, its passwords are neither checked nor counted again.
    if (!action.actionId.empty() && applied_actions::Find(*storage_, teacher, action.actionId))
        return;
    passwords_.prepare(teacher, changes);
}

Reply SchoolSession::runAction(const Request& action, const State& before) {
    const bool identified = !action.actionId.empty();
    if (identified)
        state_.scope.requireLogin("uma ação identificada");
    const int32_t teacher = state_.scope.teacher();
    const bool reads = !identified && ReadsOnly(action.steps);
    // Password hashes take a sizeable fraction of a second: never while holding the write lock.
    prepareSlowWork(action);
    Transaction tx(*storage_, reads ? TransactionKind::Read : TransactionKind::Write);
    if (const std::optional<std::string> stored = startAction(action, teacher)) {
        // Found in a commit still to come (another writer of the same group): the answer waits
        // for it, and fails with it.
        tx.commit();
        return Replayed(*stored);
    }
    // Held rows go with the record, which then surely follows them within the action.
    Reply done = identified && storage_->holdsStatements() && Repeatable(action.steps)
                     ? serveHoldingRows(action, teacher, before)
                     : serveAndRecord(action, teacher);
    if (done.kind == ReplyKind::Error)
        return done; // the transaction rolls back: nothing of the action is stored
    if (identified && forgetting_->due())
        ForgetExpired(*storage_);
    tx.commit();
    return done;
}

Reply SchoolSession::serveAndRecord(const Request& action, int32_t teacher) {
    Reply done = serveSteps(action.steps);
    if (done.kind != ReplyKind::Error && !action.actionId.empty())
        applied_actions::Record(*storage_, teacher, action.actionId, message_codec::encode(done),
                                Clock::now());
    return done;
}

Reply SchoolSession::serveHoldingRows(const Request& action, int32_t teacher, const State& before) {
    const PlaceholderKeys keys = *actionKeys_;
    std::optional<Reply> done;
    rowSending_ = RowSending::HeldForNext;
    try {
        Transaction attempt(*storage_);
        Reply reply = serveAndRecord(action, teacher);
        if (reply.kind != ReplyKind::Error)
            attempt.commit();
        // A refusal with every held row stored is told as it is.
        if (reply.kind != ReplyKind::Error || !storage_->heldUnconfirmed())
            done = std::move(reply);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // Told by the run below, when it is the action's own.
    }
    rowSending_ = RowSending::AtOnce;
    if (done)
        return std::move(*done);
    state_ = before;
    *actionKeys_ = keys;
    return serveAndRecord(action, teacher);
}

std::optional<std::string> SchoolSession::startAction(const Request& action, int32_t teacher) {
    // One round trip where round trips cost: the look-up, under the write lock so that the same
    // action sent on two connections at once (a half-dead one and its successor) runs on one and
    // is found by the other, and the keys the action's new rows may take.
    const bool identified = !action.actionId.empty();
    const std::map<std::string, int32_t> ahead = KeysAhead(action.steps);
    std::vector<Statement> statements;
    if (identified)
        statements.push_back(applied_actions::Lookup(teacher, action.actionId));
    for (const auto& [generator, count] : ahead)
        statements.push_back(IdGenerator::Reservation(generator, count));
    actionKeys_.emplace();
    if (statements.empty())
        return std::nullopt;
    // In a savepoint of its own: an action found applied takes no key.
    Transaction reservation(*storage_);
    const std::vector<QueryResult> answers = storage_->queryAll(statements);
    auto answer = answers.begin();
    if (identified)
        if (std::optional<std::string> stored = applied_actions::StoredReply(*answer++))
            return stored;
    for (const auto& [generator, count] : ahead)
        if (const std::optional<int32_t> first = IdGenerator::FirstReserved(*answer++, count))
            actionKeys_->setAside(generator, *first, count);
    reservation.commit();
    return std::nullopt;
}

bool SchoolSession::resume(const std::string& token) {
    return guarded([&] {
        AccessScope scope;
        if (!resumeTokens_.redeem(token, [&](int32_t teacher) { return scope.bind(*storage_, teacher); }))
            return false;
        state_.scope = std::move(scope);
        return true;
    });
}

bool SchoolSession::logIn(const NamedValues& bound) {
    auto value = [&](const char* name) {
        auto it = std::find_if(bound.begin(), bound.end(), [&](const auto& nv) { return nv.first == name; });
        return it == bound.end() ? Value() : it->second;
    };
    const Value teacher = value("pIDPROFESSOR");
    if (teacher.isNull())
        return false;
    const int32_t id = teacher.asInteger();
    const Value password = value("pSENHA");
    AccessScope scope;
    if (!passwords_.passes(id, password.isNull() ? std::string() : password.asString(), "login",
                           [&] { return scope.bind(*storage_, id); }))
        return false;
    state_.scope = std::move(scope);
    return true;
}

} // namespace cadernal

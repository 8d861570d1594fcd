/*
 * Checks teachers' passwords through the shared throttle and hasher, logging each outcome, and
 * changes passwords. A batch of changes can be prepared ahead: prepare checks each one against the
 * hash the change before it would store and queues the outcomes. change takes the matching front
 * entry, or checks afresh, and stores the new hash in a write transaction only when the stored
 * hash still equals the one it was checked against.
 */
#include "password_check.h"

#include "password_store.h"
#include "transaction.h"

namespace cadernal {

namespace {

const char* const kChangeAttempt = "pedido de troca de senha";

} // namespace

PasswordCheck::PasswordCheck(Storage& storage, std::shared_ptr<const PasswordHasher> hasher,
                             std::shared_ptr<LoginThrottle> throttle, SchoolLog log, std::string address)
    : storage_(storage), hasher_(std::move(hasher)), throttle_(std::move(throttle)), log_(std::move(log)),
      address_(std::move(address)) {}

void PasswordCheck::record(const std::string& line) const {
    // With no log function set, the line is dropped.
    if (log_)
        log_(line);
}

bool PasswordCheck::passes(int32_t teacher, const std::string& password, const std::string& what,
                           const std::function<bool()>& grant) {
    return admits(teacher, password_store::Stored(storage_, teacher), password, what, grant);
}

std::string PasswordCheck::who(int32_t teacher) const {
    return "professor " + std::to_string(teacher) + " a partir de " + address_;
}

bool PasswordCheck::admits(int32_t teacher, const std::string& stored, const std::string& password,
                           const std::string& what, const std::function<bool()>& grant) {
    const std::string attempt = who(teacher);
    // Counted before the slow check, so that guesses sent in parallel meet the lock too.
    const LoginThrottle::Admission admission = throttle_->begin(teacher, address_);
    if (!admission.allowed) {
        // A locked attempt is answered as a wrong password, without looking at the one sent.
        record(what + " recusado (bloqueado): " + attempt);
        return false;
    }
    // grant runs only after the password matched. A refusal from it is answered and counted like a
    // wrong password, so the throttle record stays.
    if (!hasher_->verify(stored, password) || (grant && !grant())) {
        record(what + " recusado (senha incorreta ou professor desconhecido): " + attempt);
        // The lock is nonzero only when this attempt went past the free failures.
        if (admission.lock.count() > 0)
            record("login bloqueado por " + std::to_string(admission.lock.count()) + " ms: " + attempt);
        return false;
    }
    // Only a fully accepted attempt clears the pair's run of failures.
    throttle_->succeeded(teacher, address_);
    record(what + " aceito: " + attempt);
    return true;
}

PasswordCheck::Prepared PasswordCheck::prepareOne(int32_t teacher, const PasswordChange& asked,
                                                  const std::string& stored) {
    // The stored hash is kept as the one checked against, so that change can compare it with the
    // hash present at write time.
    Prepared prepared{teacher, asked, stored, {}, {}};
    try {
        if (!admits(teacher, stored, asked.current, kChangeAttempt, {}))
            throw ServerError("EAccessError",
                              "Acesso negado: a senha atual não confere; a senha não foi alterada.");
        prepared.hashed = password_store::HashNew(*hasher_, asked.next);
    } catch (const ServerError& e) {
        prepared.refusal = e;
    }
    return prepared;
}

void PasswordCheck::prepare(int32_t teacher, const std::vector<PasswordChange>& changes) {
    // Each later change is checked against the hash the earlier one would leave. For example, A→B
    // then B→C checks the second against B's hash.
    std::string stored = password_store::Stored(storage_, teacher);
    for (const PasswordChange& asked : changes) {
        prepared_.push_back(prepareOne(teacher, asked, stored));
        // Nothing is queued after the first refusal.
        if (prepared_.back().refusal)
            return; // the action ends at that step: the changes after it never run
        stored = prepared_.back().hashed;
    }
}

std::optional<PasswordCheck::Prepared> PasswordCheck::takePrepared(int32_t teacher,
                                                                   const PasswordChange& asked) {
    // Entries are taken in order. A change that doesn't match the front entry leaves it in place
    // and is checked afresh.
    if (prepared_.empty())
        return std::nullopt;
    Prepared& next = prepared_.front();
    if (next.teacher != teacher || next.asked.current != asked.current || next.asked.next != asked.next)
        return std::nullopt;
    Prepared taken = std::move(next);
    prepared_.pop_front();
    return taken;
}

void PasswordCheck::change(int32_t teacher, const std::string& current, const std::string& next) {
    const PasswordChange asked{current, next};
    std::optional<Prepared> prepared = takePrepared(teacher, asked);
    // With no matching prepared entry, the check runs now against the stored hash.
    if (!prepared)
        prepared = prepareOne(teacher, asked, password_store::Stored(storage_, teacher));
    if (prepared->refusal)
        throw *prepared->refusal;
    // The hash is read again inside the write transaction, just before it is replaced.
    Transaction tx(storage_);
    // The current password was checked against this hash: a change stored meanwhile (another
    // session's, the administrator's) wins over one checked against what it replaced.
    if (password_store::Stored(storage_, teacher) != prepared->checked) {
        record(std::string(kChangeAttempt) + " recusado (a senha mudou durante o pedido): " + who(teacher));
        throw ServerError(
            "EAccessError",
            "Acesso negado: a senha mudou enquanto a troca era pedida; a senha não foi alterada.");
    }
    password_store::Replace(storage_, teacher, prepared->hashed);
    tx.commit();
}

} // namespace cadernal

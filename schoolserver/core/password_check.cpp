#include "password_check.h"

#include "password_store.h"

#include "dataset/provider.h"

namespace cadernal {

PasswordCheck::PasswordCheck(Storage& storage, std::shared_ptr<const PasswordHasher> hasher,
                             std::shared_ptr<LoginThrottle> throttle, SchoolLog log, std::string address)
    : storage_(storage), hasher_(std::move(hasher)), throttle_(std::move(throttle)), log_(std::move(log)),
      address_(std::move(address)) {}

void PasswordCheck::record(const std::string& line) const {
    if (log_)
        log_(line);
}

bool PasswordCheck::passes(int32_t teacher, const std::string& password, const std::string& what,
                           const std::function<bool()>& grant) {
    const std::string who = "professor " + std::to_string(teacher) + " a partir de " + address_;
    // Counted before the slow check, so that guesses sent in parallel meet the lock too.
    const LoginThrottle::Admission admission = throttle_->begin(teacher, address_);
    if (!admission.allowed) {
        // A locked attempt is answered as a wrong password, without looking at the one sent.
        record(what + " recusado (bloqueado): " + who);
        return false;
    }
    if (!password_store::Matches(storage_, *hasher_, teacher, password) || (grant && !grant())) {
        record(what + " recusado (senha incorreta ou professor desconhecido): " + who);
        if (admission.lock.count() > 0)
            record("login bloqueado por " + std::to_string(admission.lock.count()) + " ms: " + who);
        return false;
    }
    throttle_->succeeded(teacher, address_);
    record(what + " aceito: " + who);
    return true;
}

void PasswordCheck::change(int32_t teacher, const std::string& current, const std::string& next) {
    if (!passes(teacher, current, "pedido de troca de senha"))
        throw ServerError("EAccessError",
                          "Acesso negado: a senha atual não confere; a senha não foi alterada.");
    // Store hashes before its write transaction: a slow hash never holds the database's write lock.
    password_store::Store(storage_, *hasher_, teacher, next);
}

} // namespace cadernal

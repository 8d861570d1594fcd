#include "password_hasher.h"

#include <sodium.h>

#include <stdexcept>

namespace cadernal {

namespace {

constexpr const char* kPrefix = crypto_pwhash_STRPREFIX;

void InitSodium() {
    // Safe to call from every thread and every time; only a broken library fails.
    if (sodium_init() < 0)
        throw std::runtime_error("Não foi possível iniciar a biblioteca de criptografia.");
}

} // namespace

PasswordHasher::PasswordHasher(PasswordCost cost)
    : opsLimit_(cost == PasswordCost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE
                                                  : crypto_pwhash_OPSLIMIT_MIN),
      memLimit_(cost == PasswordCost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE
                                                  : crypto_pwhash_MEMLIMIT_MIN) {
    InitSodium();
}

std::string PasswordHasher::hash(const std::string& password) const {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), opsLimit_, memLimit_) != 0)
        throw std::runtime_error("Memória insuficiente para proteger a senha.");
    return out;
}

bool PasswordHasher::verify(const std::string& stored, const std::string& password) {
    InitSodium();
    return isHash(stored) && crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

bool PasswordHasher::isHash(const std::string& stored) {
    return stored.rfind(kPrefix, 0) == 0 && stored.size() < crypto_pwhash_STRBYTES;
}

} // namespace cadernal

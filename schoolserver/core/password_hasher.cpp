/*
 * Turns passwords into libsodium pwhash strings and checks them, with a counting semaphore
 * limiting how many run at once. Each hash and verify first runs the optional test hook, then
 * holds one Place of the pool for the whole libsodium call.
 */
#include "password_hasher.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>
#include <thread>
#include <utility>

namespace cadernal {

namespace {

constexpr const char* kPrefix = crypto_pwhash_STRPREFIX;

void InitSodium() {
    // Safe to call from every thread and every time; only a broken library fails.
    if (sodium_init() < 0)
        throw std::runtime_error("Não foi possível iniciar a biblioteca de criptografia.");
}

std::ptrdiff_t Places(unsigned parallel) {
    // hardware_concurrency may answer 0, hence the floor of 1; the cap is the semaphore's declared
    // maximum, which its starting count must not pass. For example, 0 on eight cores gives 8
    // places and 5000 gives 1024.
    const unsigned chosen = parallel ? parallel : std::max(1u, std::thread::hardware_concurrency());
    return std::min<std::ptrdiff_t>(chosen, 1024);
}

// Holds one place of the pool while a hash runs.
class Place {
public:
    // Blocks until a place is free; the destructor gives it back on every way out, a throwing hash
    // included.
    explicit Place(std::counting_semaphore<1024>& slots) : slots_(slots) { slots_.acquire(); }
    ~Place() { slots_.release(); }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

private:
    std::counting_semaphore<1024>& slots_; // the pool
};

} // namespace

PasswordHasher::PasswordHasher(PasswordCost cost, unsigned parallel, BeforeHashing beforeHashing)
    : opsLimit_(cost == PasswordCost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE
                                                  : crypto_pwhash_OPSLIMIT_MIN),
      memLimit_(cost == PasswordCost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE
                                                  : crypto_pwhash_MEMLIMIT_MIN),
      slots_(Places(parallel)) {
    InitSodium();
    standIn_ = hash("");
    beforeHashing_ = std::move(beforeHashing);
}

std::string PasswordHasher::hash(const std::string& password) const {
    char out[crypto_pwhash_STRBYTES];
    // Before taking a place: what it runs may hash too.
    if (beforeHashing_)
        beforeHashing_();
    const Place place(slots_);
    if (crypto_pwhash_str(out, password.data(), password.size(), opsLimit_, memLimit_) != 0)
        throw std::runtime_error("Memória insuficiente para proteger a senha.");
    return out;
}

bool PasswordHasher::verify(const std::string& stored, const std::string& password) const {
    const bool usable = isHash(stored);
    const std::string& checked = usable ? stored : standIn_;
    if (beforeHashing_)
        beforeHashing_();
    const Place place(slots_);
    const bool matches = crypto_pwhash_str_verify(checked.c_str(), password.data(), password.size()) == 0;
    return usable && matches;
}

bool PasswordHasher::isHash(const std::string& stored) {
    return stored.rfind(kPrefix, 0) == 0 && stored.size() < crypto_pwhash_STRBYTES;
}

} // namespace cadernal

#pragma once

#include <functional>
#include <semaphore>
#include <string>

namespace cadernal {

// How much work and memory one password hash costs. Interactive is the server's setting;
// Minimum exists so that test schools stay fast, and is only chosen explicitly.
enum class PasswordCost { Interactive, Minimum };

// Runs on the hashing thread before each hash and check: tests look at what that thread holds then.
using BeforeHashing = std::function<void()>;

// Makes and checks the salted slow hashes (Argon2id) that the school stores instead of passwords.
// Each hash holds a lot of memory, so at most `parallel` run at once (0: one per core); the rest
// wait for a place.
class PasswordHasher {
public:
    explicit PasswordHasher(PasswordCost cost = PasswordCost::Interactive, unsigned parallel = 0,
                            BeforeHashing beforeHashing = {});
    PasswordHasher(const PasswordHasher&) = delete;
    PasswordHasher& operator=(const PasswordHasher&) = delete;

    // A new hash with a fresh salt; raises std::runtime_error when memory is short.
    std::string hash(const std::string& password) const;
    // Whether the password matches a stored hash. Anything that is not one (no password, a
    // person unknown) is checked against a hash of nothing instead, so that it takes the same time.
    bool verify(const std::string& stored, const std::string& password) const;
    // Whether a stored value is already a hash (the rest are passwords kept from before hashing).
    static bool isHash(const std::string& stored);

private:
    unsigned long long opsLimit_;                 // passes over memory
    size_t memLimit_;                             // bytes of memory
    mutable std::counting_semaphore<1024> slots_; // places for hashes running at once
    std::string standIn_;                         // the hash checked when there is none to check
    BeforeHashing beforeHashing_;                 // empty but in tests
};

} // namespace cadernal

#pragma once

#include <string>

namespace cadernal {

// How much work and memory one password hash costs. Interactive is the server's setting;
// Minimum exists so that test schools stay fast, and is only chosen explicitly.
enum class PasswordCost { Interactive, Minimum };

// Makes and checks the salted slow hashes (Argon2id) that the school stores instead of passwords.
class PasswordHasher {
public:
    explicit PasswordHasher(PasswordCost cost = PasswordCost::Interactive);

    // A new hash with a fresh salt; raises std::runtime_error when memory is short.
    std::string hash(const std::string& password) const;
    // Whether the password matches a stored hash; false for anything that is not one.
    static bool verify(const std::string& stored, const std::string& password);
    // Whether a stored value is already a hash (the rest are passwords kept from before hashing).
    static bool isHash(const std::string& stored);

private:
    unsigned long long opsLimit_; // passes over memory
    size_t memLimit_;             // bytes of memory
};

} // namespace cadernal

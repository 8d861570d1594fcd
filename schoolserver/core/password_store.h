#pragma once

#include "password_hasher.h"
#include "storage.h"

#include <cstdint>
#include <string>

namespace cadernal {

// The teachers' passwords in table senha, kept only as hashes.
namespace password_store {

// What is stored as the person's password (a hash); empty when the person has none or is unknown,
// which PasswordHasher::verify checks at the same cost as a hash.
std::string Stored(Storage& storage, int32_t person);
// The hash to store for a new password; ServerError "EUpdateError" for an empty password or one
// longer than the login's 6 characters.
std::string HashNew(const PasswordHasher& hasher, const std::string& password);
// Stores a hash made by HashNew as the person's password and revokes the person's resume tokens,
// in one transaction. ServerError "ENotFound" for an unknown person.
void Replace(Storage& storage, int32_t person, const std::string& hashed);
// HashNew, before the write transaction begins, then Replace.
void Store(Storage& storage, const PasswordHasher& hasher, int32_t person, const std::string& password);
// Hashes every password still stored in clear (kept from before hashing); answers how many.
int HashClearPasswords(Storage& storage, const PasswordHasher& hasher);

} // namespace password_store

} // namespace cadernal

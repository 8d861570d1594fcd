#pragma once

#include "password_hasher.h"
#include "storage.h"

#include <cstdint>
#include <string>

namespace cadernal {

// The teachers' passwords in table senha, kept only as hashes.
namespace password_store {

// Whether the password is the person's; false when the person has no password or is unknown,
// after the same hashing work as for a known person.
bool Matches(Storage& storage, const PasswordHasher& hasher, int32_t person, const std::string& password);
// Replaces (or creates) the person's password, hashed before the write transaction begins, and
// revokes the person's resume tokens in the same transaction.
// ServerError "EUpdateError" for an empty password or one longer than the login's 6 characters,
// "ENotFound" for an unknown person.
void Store(Storage& storage, const PasswordHasher& hasher, int32_t person, const std::string& password);
// Hashes every password still stored in clear (kept from before hashing); answers how many.
int HashClearPasswords(Storage& storage, const PasswordHasher& hasher);

} // namespace password_store

} // namespace cadernal

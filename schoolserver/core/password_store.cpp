#include "password_store.h"

#include "common/text_utils.h"
#include "dataset/provider.h"
#include "resume_tokens.h"
#include "transaction.h"

namespace cadernal::password_store {

namespace {

constexpr size_t kMaxPasswordChars = 6;

} // namespace

std::string HashNew(const PasswordHasher& hasher, const std::string& password) {
    // The login refuses an empty password box, so an empty password could never be used.
    if (password.empty())
        throw ServerError("EUpdateError", "A nova senha não pode ficar em branco.");
    // The login's password box takes 6 characters: a longer password could never be typed.
    if (CharCount(password) > kMaxPasswordChars)
        throw ServerError("EUpdateError", "A nova senha aceita no máximo " +
                                              std::to_string(kMaxPasswordChars) + " caracteres.");
    return hasher.hash(password);
}

std::string Stored(Storage& storage, int32_t person) {
    const QueryResult r =
        storage.query("SELECT SENHA FROM senha WHERE ID_PESSOA = :p", {{"p", Value(person)}});
    const bool stored = !r.rows.empty() && !r.rows.front().front().isNull();
    return stored ? r.rows.front().front().asString() : std::string();
}

void Store(Storage& storage, const PasswordHasher& hasher, int32_t person, const std::string& password) {
    Replace(storage, person, HashNew(hasher, password));
}

void Replace(Storage& storage, int32_t person, const std::string& hashed) {
    Transaction tx(storage);
    if (storage.query("SELECT 1 FROM pessoa WHERE ID = :p", {{"p", Value(person)}}).rows.empty())
        throw ServerError("ENotFound", "Pessoa " + std::to_string(person) + " não encontrada.");
    // The row's id is written out, not left to the database: one statement for every backend.
    storage.execute("INSERT INTO senha (ID, ID_PESSOA, SENHA) "
                    "SELECT COALESCE(MAX(ID), 0) + 1, :p, :h FROM senha WHERE 1 = 1 "
                    "ON CONFLICT (ID_PESSOA) DO UPDATE SET SENHA = excluded.SENHA",
                    {{"p", Value(person)}, {"h", Value(hashed)}});
    // A login resumed with a token taken under the old password would outlive it.
    resume_tokens::RevokeAll(storage, person);
    tx.commit();
}

int HashClearPasswords(Storage& storage, const PasswordHasher& hasher) {
    Transaction tx(storage);
    const QueryResult r = storage.query("SELECT ID, SENHA FROM senha WHERE SENHA IS NOT NULL");
    int hashed = 0;
    for (const Row& row : r.rows) {
        const std::string stored = row[1].asString();
        if (PasswordHasher::isHash(stored))
            continue;
        // An empty password could never log in; it stays unusable rather than becoming one.
        const Value replacement = stored.empty() ? Value() : Value(hasher.hash(stored));
        storage.execute("UPDATE senha SET SENHA = :h WHERE ID = :id", {{"h", replacement}, {"id", row[0]}});
        ++hashed;
    }
    tx.commit();
    return hashed;
}

} // namespace cadernal::password_store

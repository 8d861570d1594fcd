/*
 * Issues, redeems and revokes session resume tokens, keeping in table retomada only each token's
 * SHA-256 digest as a blob. `issue` draws a random hex token and, in one transaction, deletes the
 * session's previous row and inserts the new one. `redeem` hashes a well-formed token, finds an
 * unexpired row and asks `grant` about its teacher. `revoke` deletes the row of the held hash.
 * `held_` is the session's own string, so every change of token shows up there. `RevokeAll` and
 * `ForgetExpired` delete rows by teacher or by expiry.
 */
#include "resume_tokens.h"

#include "transaction.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace cadernal {

namespace {

constexpr size_t kTokenBytes = 32;

// The digest is the raw 32 binary bytes, not hex; rows are matched on exactly these bytes.
std::string Digest(const std::string& token) {
    std::string hash(crypto_hash_sha256_BYTES, '\0');
    crypto_hash_sha256(reinterpret_cast<unsigned char*>(hash.data()),
                       reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return hash;
}

// libsodium must be initialised before `randombytes_buf`; a negative result is failure, and
// repeated calls are harmless.
std::string NewToken() {
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium não pôde ser iniciada");
    unsigned char bytes[kTokenBytes];
    randombytes_buf(bytes, sizeof bytes);
    // One byte more than the 64 hex characters, for the terminating NUL `sodium_bin2hex` writes;
    // `pop_back` removes it, leaving the lowercase form `WellFormed` expects.
    std::string hex(kTokenBytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, sizeof bytes);
    hex.pop_back();
    return hex;
}

// Anything else was never issued: refused without looking it up.
bool WellFormed(const std::string& token) {
    // Exactly 64 characters of digits or lowercase a–f; uppercase hex is refused.
    return token.size() == kTokenBytes * 2 && std::all_of(token.begin(), token.end(), [](unsigned char c) {
               return std::isdigit(c) || (c >= 'a' && c <= 'f');
           });
}

// Adds the hours on a millisecond scale and splits the total back into days and milliseconds: day
// 10 at 82,800,000 ms plus 2 hours is 954,000,000 ms, giving day 11 at 3,600,000 ms.
DateTime Later(DateTime moment, std::chrono::hours hours) {
    constexpr int64_t kDay = 24 * 3600 * 1000;
    const int64_t msecs = int64_t{moment.days()} * kDay + moment.msecs() +
                          std::chrono::duration_cast<std::chrono::milliseconds>(hours).count();
    return DateTime(static_cast<int32_t>(msecs / kDay), static_cast<int32_t>(msecs % kDay));
}

} // namespace

ResumeTokens::ResumeTokens(Storage& storage, std::chrono::hours validity, SchoolLog log, std::string address,
                           std::string& held)
    : storage_(storage), validity_(validity), log_(std::move(log)), address_(std::move(address)),
      held_(held) {}

void ResumeTokens::record(const std::string& line) const {
    if (log_)
        log_(line);
}

std::string ResumeTokens::issue(int32_t teacher, int32_t school, int32_t year) {
    const std::string token = NewToken();
    const std::string hash = Digest(token);
    Transaction tx(storage_);
    // The delete and the insert share one transaction, so if the insert fails the old token stays
    // valid.
    if (!held_.empty())
        storage_.execute("DELETE FROM retomada WHERE HASH = :h", {{"h", Value::blob(held_)}});
    storage_.execute("INSERT INTO retomada (HASH, ID_PROFESSOR, ID_EMPRESA, ID_EXERCICIO, EXPIRA) "
                     "VALUES (:h, :t, :e, :x, :until)",
                     {{"h", Value::blob(hash)},
                      {"t", Value(teacher)},
                      {"e", Value(school)},
                      {"x", Value(year)},
                      {"until", Value(Later(Clock::now(), validity_))}});
    tx.commit();
    // Set only after the commit: a failed issue leaves the session's hash as it was.
    held_ = hash;
    return token;
}

bool ResumeTokens::revoke() {
    if (held_.empty())
        return false;
    const bool revoked =
        storage_.execute("DELETE FROM retomada WHERE HASH = :h", {{"h", Value::blob(held_)}}) > 0;
    // Cleared even when nothing was deleted, for example when the row had already expired and been
    // forgotten.
    held_.clear();
    return revoked;
}

bool ResumeTokens::redeem(const std::string& token, const std::function<bool(int32_t teacher)>& grant) {
    // A malformed token gives an empty hash and an empty result, so no query is made.
    const std::string hash = WellFormed(token) ? Digest(token) : std::string();
    const QueryResult r = hash.empty()
                              ? QueryResult{}
                              : storage_.query("SELECT ID_PROFESSOR, ID_EMPRESA, ID_EXERCICIO FROM retomada "
                                               "WHERE HASH = :h AND EXPIRA > :now",
                                               {{"h", Value::blob(hash)}, {"now", Value(Clock::now())}});
    // An unknown or expired token and one refused by `grant` get the same log line, which shows
    // only the client's address.
    if (r.rows.empty() || !grant(r.rows.front()[0].asInteger())) {
        record("retomada de sessão recusada (desconhecida, expirada ou revogada) a partir de " + address_);
        return false;
    }
    const Row& login = r.rows.front();
    // Adopting the hash lets a later `revoke` or `issue` remove this row.
    held_ = hash;
    record("retomada de sessão aceita: professor " + login[0].asString() + " (escola " + login[1].asString() +
           ", exercício " + login[2].asString() + ") a partir de " + address_);
    return true;
}

namespace resume_tokens {

int64_t RevokeAll(Storage& storage, int32_t teacher) {
    return storage.execute("DELETE FROM retomada WHERE ID_PROFESSOR = :t", {{"t", Value(teacher)}});
}

int64_t ForgetExpired(Storage& storage, DateTime now) {
    // `<=` is the exact complement of `redeem`'s `EXPIRA > :now`, so at any moment a row is either
    // redeemable or deletable here.
    return storage.execute("DELETE FROM retomada WHERE EXPIRA <= :now", {{"now", Value(now)}});
}

} // namespace resume_tokens

} // namespace cadernal

#include "connection_credentials.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace cadernal {

namespace {

using Digest = std::array<unsigned char, crypto_generichash_BYTES>;

// Texts of any length compared through fixed-size digests, so the time says nothing of them.
Digest DigestOf(const std::string& text) {
    Digest d{};
    crypto_generichash(d.data(), d.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       nullptr, 0);
    return d;
}

bool SameText(const std::string& a, const std::string& b) {
    const Digest da = DigestOf(a), db = DigestOf(b);
    return sodium_memcmp(da.data(), db.data(), da.size()) == 0;
}

} // namespace

bool ConnectionCredentials::accepts(const std::string& sentUser, const std::string& sentPassword) const {
    if (sodium_init() < 0)
        throw std::runtime_error("Não foi possível iniciar a biblioteca de criptografia.");
    // Both compared every time: which one was wrong must not show.
    const bool userMatches = SameText(sentUser, user);
    const bool passwordMatches = SameText(sentPassword, password);
    return userMatches && passwordMatches;
}

} // namespace cadernal

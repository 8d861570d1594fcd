/*
 * Signs and checks release files with libsodium's Ed25519 calls, reading each file whole into
 * memory. Every entry point first makes sure the library is initialised. A seed becomes its full
 * secret key only inside a SecretKey, which wipes that key when it goes.
 */
#include "platform/release_signature.h"

#include <QFile>

#include <sodium.h>

#include <optional>

namespace cadernal {

namespace {

// These stop the build if the header's sizes ever differ from libsodium's.
static_assert(ReleaseSignatureBytes == crypto_sign_BYTES);
static_assert(ReleasePublicKeyBytes == crypto_sign_PUBLICKEYBYTES);
static_assert(ReleaseSeedBytes == crypto_sign_SEEDBYTES);

bool SodiumReady() {
    // sodium_init runs once, on the first call; a failure is remembered, and every later call
    // answers false.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QByteArray> ReadWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

const unsigned char* Bytes(const QByteArray& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.constData());
}

// The seed's full secret key (seed and public key), wiped when it goes.
class SecretKey {
public:
    explicit SecretKey(const QByteArray& seed) {
        // The checks short-circuit, so a seed of the wrong size never reaches the library and ok
        // stays false.
        ok_ = seed.size() == ReleaseSeedBytes && SodiumReady() &&
              crypto_sign_seed_keypair(publicKey_, secret_, Bytes(seed)) == 0;
    }
    ~SecretKey() { sodium_memzero(secret_, sizeof secret_); }
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;

    bool ok() const { return ok_; }
    const unsigned char* secret() const { return secret_; }
    QByteArray publicKey() const { return {reinterpret_cast<const char*>(publicKey_), sizeof publicKey_}; }

private:
    unsigned char publicKey_[crypto_sign_PUBLICKEYBYTES] = {};
    unsigned char secret_[crypto_sign_SECRETKEYBYTES] = {};
    bool ok_ = false;
};

} // namespace

ReleaseKey NewReleaseKey() {
    if (!SodiumReady())
        return {};
    QByteArray seed(ReleaseSeedBytes, '\0');
    // The seed comes from libsodium's random source and then goes through the same path as a
    // supplied seed.
    randombytes_buf(seed.data(), static_cast<size_t>(seed.size()));
    return ReleaseKeyFromSeed(seed);
}

ReleaseKey ReleaseKeyFromSeed(const QByteArray& seed) {
    const SecretKey key(seed);
    if (!key.ok())
        return {};
    return {seed, key.publicKey()};
}

QByteArray SignRelease(const QString& path, const QByteArray& seed) {
    const SecretKey key(seed);
    const std::optional<QByteArray> file = ReadWhole(path);
    if (!key.ok() || !file)
        return {};
    QByteArray signature(ReleaseSignatureBytes, '\0');
    // Detached signing writes only the 64-byte signature. Its length output is not asked for,
    // since the size is fixed.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr, Bytes(*file),
                         static_cast<unsigned long long>(file->size()), key.secret());
    return signature;
}

bool VerifyRelease(const QString& path, const QByteArray& signature, const QByteArray& publicKey) {
    // Sizes are checked before the file is read, so a malformed signature or key costs no disk
    // read.
    if (signature.size() != ReleaseSignatureBytes || publicKey.size() != ReleasePublicKeyBytes ||
        !SodiumReady())
        return false;
    const std::optional<QByteArray> file = ReadWhole(path);
    return file &&
           crypto_sign_verify_detached(Bytes(signature), Bytes(*file),
                                       static_cast<unsigned long long>(file->size()), Bytes(publicKey)) == 0;
}

} // namespace cadernal

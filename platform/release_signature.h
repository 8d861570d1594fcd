#pragma once

#include <QByteArray>
#include <QString>

namespace cadernal {

// Release files are signed with Ed25519 over the file's whole bytes; the signature is
// published beside the file as its 64 raw bytes (what `openssl pkeyutl -sign -rawin`
// also makes from an Ed25519 key).
inline constexpr int ReleaseSignatureBytes = 64;
inline constexpr int ReleasePublicKeyBytes = 32;
inline constexpr int ReleaseSeedBytes = 32;

// A signing key: the secret seed and the public key it makes.
struct ReleaseKey {
    QByteArray seed;
    QByteArray publicKey;
};

// A new random signing key.
ReleaseKey NewReleaseKey();
// The key made from `seed`; empty members when the seed has the wrong size.
ReleaseKey ReleaseKeyFromSeed(const QByteArray& seed);

// The signature of the file at `path`; empty when the file cannot be read or the seed
// has the wrong size.
QByteArray SignRelease(const QString& path, const QByteArray& seed);

// Whether `signature` signs the file at `path` under `publicKey`. Any wrong size, an
// unreadable file or a mismatch answers false.
bool VerifyRelease(const QString& path, const QByteArray& signature, const QByteArray& publicKey);

} // namespace cadernal

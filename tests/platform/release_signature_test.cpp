/*
 * Checks the release-signing helpers: a key is a seed with its public key, SignRelease signs a
 * file's bytes with the seed, and VerifyRelease accepts the file only with that exact signature
 * and public key. The table of cases alters one input at a time, the file's bytes, the key, the
 * signature's bits or length, or the file's presence, and each must be refused. The second test
 * checks that the public key follows from the seed alone and that unusable inputs give empty
 * results.
 */
#include "platform/release_signature.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cadernal {
namespace {

class ReleaseSignatureTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& content) const {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return file.fileName();
    }

    QTemporaryDir folder;
    // Each test generates a fresh key.
    ReleaseKey key = NewReleaseKey();
};

TEST_F(ReleaseSignatureTest, TheSignedFileVerifiesAndEveryChangeIsRefused) {
    // The literal is split so the "\x7f" escape ends before "E", which would otherwise be read as
    // one more hex digit.
    const QByteArray program = "\x7f"
                               "ELF programa novo";
    const QString release = write("cadernal2", program);
    const QByteArray signature = SignRelease(release, key.seed);
    ASSERT_EQ(signature.size(), ReleaseSignatureBytes);
    EXPECT_TRUE(VerifyRelease(release, signature, key.publicKey));

    QByteArray flipped = signature;
    // XOR with 1 flips the lowest bit of byte 10.
    flipped[10] = static_cast<char>(flipped[10] ^ 1);
    QByteArray changed = program;
    changed[5] = 'e';
    struct Case {
        const char* name;
        QString file;
        QByteArray signature;
        QByteArray publicKey;
    };
    // Each case differs from the valid file, signature and key in exactly one place, so a refusal
    // can only come from that change.
    const Case cases[] = {
        {"file changed by one byte", write("mudado", changed), signature, key.publicKey},
        {"file with a byte more", write("maior", program + '\0'), signature, key.publicKey},
        {"another key", release, signature, NewReleaseKey().publicKey},
        {"signature with a bit flipped", release, flipped, key.publicKey},
        {"signature cut short", release, signature.left(63), key.publicKey},
        {"signature with a byte more", release, signature + 'x', key.publicKey},
        {"no signature", release, {}, key.publicKey},
        {"no key", release, signature, {}},
        {"key of the wrong size", release, signature, key.publicKey.left(31)},
        {"missing file", folder.filePath("nenhum"), signature, key.publicKey},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(VerifyRelease(c.file, c.signature, c.publicKey)) << c.name;
}

TEST_F(ReleaseSignatureTest, AKeyIsItsSeedAndAnEmptyFileCanBeSigned) {
    ASSERT_EQ(key.seed.size(), ReleaseSeedBytes);
    ASSERT_EQ(key.publicKey.size(), ReleasePublicKeyBytes);
    EXPECT_EQ(ReleaseKeyFromSeed(key.seed).publicKey, key.publicKey);
    EXPECT_NE(NewReleaseKey().seed, key.seed);
    // A seed one byte short of ReleaseSeedBytes yields an empty public key.
    EXPECT_TRUE(ReleaseKeyFromSeed(key.seed.left(31)).publicKey.isEmpty());

    const QString empty = write("vazio", {});
    // An empty file is still signable, and its signature verifies.
    EXPECT_TRUE(VerifyRelease(empty, SignRelease(empty, key.seed), key.publicKey));
    // Signing a missing file or with a short seed gives an empty signature.
    EXPECT_TRUE(SignRelease(folder.filePath("nenhum"), key.seed).isEmpty());
    EXPECT_TRUE(SignRelease(empty, key.seed.left(31)).isEmpty());
}

} // namespace
} // namespace cadernal

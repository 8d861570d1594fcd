// sign-release: makes the release key and signs the program's release files for the
// program update, which refuses any file whose signature does not hold.
#include "platform/release_signature.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

using namespace cadernal;

// Printed to stdout, with exit 0, for a lone --help, and to stderr for any other unusable command
// line.
constexpr const char* Usage =
    "usage:\n"
    "  sign-release --new-key KEYFILE       a new secret key in KEYFILE (never over a file)\n"
    "  sign-release --key KEYFILE FILE      writes FILE.sig\n"
    "  sign-release --verify PUBLICKEY FILE checks FILE.sig (PUBLICKEY in base64)\n"
    "Each prints the public key in base64, the value of the setting "
    "Atualizacao/ChavePublica.\n";

// Reports the reason on stderr and returns exit status 1, so each mode can end with return
// Fails(...).
int Fails(const QString& reason) {
    std::fprintf(stderr, "sign-release: %s\n", qPrintable(reason));
    return 1;
}

// The base64 public key is the only output of a successful run.
void PrintPublicKey(const QByteArray& key) {
    std::printf("%s\n", key.toBase64().constData());
}

// A base64 text of exactly `size` bytes, else empty.
QByteArray Decoded(const QByteArray& base64, int size) {
    // trimmed() drops the line break that NewKey writes after the seed.
    // AbortOnBase64DecodingErrors makes any non-base64 character a failure instead of skipping it.
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // A decoding error and a wrong length both give an empty array, and every caller treats empty
    // as failure.
    return decoded && decoded.decoded.size() == size ? decoded.decoded : QByteArray();
}

int NewKey(const QString& keyFile) {
    const ReleaseKey key = NewReleaseKey();
    QFile file(keyFile);
    // Readable by its owner alone, and an existing key is never lost.
    if (key.seed.isEmpty() ||
        !file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(key.seed.toBase64() + '\n') < 0 || !file.flush())
        return Fails(keyFile + QStringLiteral(": ") + file.errorString());
    PrintPublicKey(key.publicKey);
    return 0;
}

int Sign(const QString& keyFile, const QString& release) {
    QFile file(keyFile);
    if (!file.open(QIODevice::ReadOnly))
        return Fails(keyFile + QStringLiteral(": ") + file.errorString());
    // Only the first line of the key file is read. Decoded gives an empty array unless that line
    // is base64 of exactly ReleaseSeedBytes, and the check below goes by the seed in the returned
    // key.
    const ReleaseKey key = ReleaseKeyFromSeed(Decoded(file.readLine(), ReleaseSeedBytes));
    if (key.seed.isEmpty())
        return Fails(keyFile + QStringLiteral(": not a key made by sign-release --new-key"));
    // An empty signature is taken to mean the release file could not be read.
    const QByteArray signature = SignRelease(release, key.seed);
    if (signature.isEmpty())
        return Fails(release + QStringLiteral(": not readable"));
    // QSaveFile writes to a temporary file and replaces FILE.sig only on commit, so an existing
    // signature survives a failed write.
    QSaveFile out(release + QStringLiteral(".sig"));
    // A short write counts as a failure, just like a failed open or commit.
    if (!out.open(QIODevice::WriteOnly) || out.write(signature) != signature.size() || !out.commit())
        return Fails(out.fileName() + QStringLiteral(": ") + out.errorString());
    PrintPublicKey(key.publicKey);
    return 0;
}

int Verify(const QByteArray& publicKeyBase64, const QString& release) {
    // The key comes from the command line, so its length is checked before any file is opened.
    const QByteArray publicKey = Decoded(publicKeyBase64, ReleasePublicKeyBytes);
    if (publicKey.isEmpty())
        return Fails(QStringLiteral("the public key is not 32 bytes in base64"));
    QFile file(release + QStringLiteral(".sig"));
    if (!file.open(QIODevice::ReadOnly))
        return Fails(file.fileName() + QStringLiteral(": ") + file.errorString());
    // Reading one byte more than ReleaseSignatureBytes means an over-long .sig file reaches
    // VerifyRelease longer than a signature, instead of being cut to the right length.
    if (!VerifyRelease(release, file.read(ReleaseSignatureBytes + 1), publicKey))
        return Fails(release + QStringLiteral(": the signature does not hold"));
    PrintPublicKey(publicKey);
    return 0;
}

} // namespace

// Arguments go through QFile::decodeName, so file names in the local 8-bit encoding become correct
// QStrings.
int main(int argc, char** argv) {
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list.append(QFile::decodeName(argv[i]));
        return list;
    }();
    // Each mode needs its exact argument count. Extra or missing arguments fall through to the
    // usage.
    if (arguments.size() == 2 && arguments[0] == u"--new-key")
        return NewKey(arguments[1]);
    if (arguments.size() == 3 && arguments[0] == u"--key")
        return Sign(arguments[1], arguments[2]);
    // The public key is base64 text, so toLatin1 keeps it intact. Any other character makes
    // Decoded fail.
    if (arguments.size() == 3 && arguments[0] == u"--verify")
        return Verify(arguments[1].toLatin1(), arguments[2]);
    // Exit 2 marks misuse, which keeps it apart from the 1 of a failed operation.
    std::fputs(Usage, arguments == QStringList{QStringLiteral("--help")} ? stdout : stderr);
    return arguments == QStringList{QStringLiteral("--help")} ? 0 : 2;
}

#include "platform/release_signature.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cadernal {
namespace {

struct CommandRun {
    int status = -1;
    QByteArray out;
};

CommandRun RunCommand(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(CADERNAL_SIGN_RELEASE), arguments);
    process.waitForFinished(30000);
    // A crash reports status -1, so it can never pass for a real exit code.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().trimmed()};
}

class SignReleaseCommand : public ::testing::Test {
protected:
    QString write(const char* name, const QByteArray& content) const {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(content);
        return file.fileName();
    }

    QByteArray read(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

TEST_F(SignReleaseCommand, MakesAKeySignsAFileAndChecksIt) {
    const QString key = folder.filePath("chave");
    const CommandRun made = RunCommand({"--new-key", key});
    ASSERT_EQ(made.status, 0);
    const QByteArray publicKey = QByteArray::fromBase64(made.out);
    ASSERT_EQ(publicKey.size(), ReleasePublicKeyBytes) << made.out.toStdString();
    // The key file is readable and writable by its owner only; the user bits appear because Qt
    // also reports the running user's own access.
    EXPECT_EQ(QFile::permissions(key), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ReadUser | QFileDevice::WriteUser);

    const QByteArray secret = read(key);
    // A second --new-key on the same path fails, and the file's bytes stay as they were.
    EXPECT_EQ(RunCommand({"--new-key", key}).status, 1) << "an existing key is never replaced";
    EXPECT_EQ(read(key), secret);

    const QString release = write("cadernal2", "programa novo");
    const CommandRun signedRun = RunCommand({"--key", key, release});
    ASSERT_EQ(signedRun.status, 0);
    // Signing prints the same base64 public key as key creation, so the key file gives back the
    // key it was made with.
    EXPECT_EQ(signedRun.out, made.out);
    EXPECT_TRUE(VerifyRelease(release, read(release + ".sig"), publicKey));
    EXPECT_EQ(RunCommand({"--verify", QString::fromLatin1(made.out), release}).status, 0);

    write("cadernal2", "programa mudado");
    // Rewriting the file after signing makes the same check fail with status 1.
    EXPECT_EQ(RunCommand({"--verify", QString::fromLatin1(made.out), release}).status, 1);
}

TEST_F(SignReleaseCommand, RefusesWhatItCannotUse) {
    const QString release = write("cadernal2", "programa");
    const QString notAKey = write("texto", "isto não é uma chave\n");
    EXPECT_EQ(RunCommand({"--key", notAKey, release}).status, 1);
    // A refused key leaves no signature file behind.
    EXPECT_FALSE(QFile::exists(release + ".sig"));
    EXPECT_EQ(RunCommand({"--key", folder.filePath("nenhuma"), release}).status, 1);
    EXPECT_EQ(RunCommand({"--verify", "curta", release}).status, 1);
    // No arguments, or an unknown option, is a usage error with status 2, while --help succeeds.
    EXPECT_EQ(RunCommand({}).status, 2);
    EXPECT_EQ(RunCommand({"--sign", release}).status, 2);
    EXPECT_EQ(RunCommand({"--help"}).status, 0);
}

} // namespace
} // namespace cadernal

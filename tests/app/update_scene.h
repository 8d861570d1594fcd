#pragma once

#include "app/configuracao_atualizacao.h"
#include "platform/release_signature.h"
#include "tests/platform/ftp_test_server.h"

#include <QDateTime>
#include <QTcpServer>
#include <QTemporaryDir>

class QSettings;

namespace cadernal::testing {

// The outside world of a program update: a loopback FTP server with the update folder,
// the executable's folder, a public address that answers and the release key.
class UpdateScene {
public:
    // How the published program is signed.
    enum class Signature { Good, Missing, OtherKey, Garbage, OfOtherBytes };

    UpdateScene();

    // Empty when the scene is ready; else what is missing.
    QString failure() const;

    // The settings that point the update at this scene, with the names "cadernal",
    // "cadernal2" and "cadernal3" and a start window of `startWindowMs`.
    ConfiguracaoAtualizacao configuracao(int startWindowMs = 500) const;
    void writeSettings(QSettings& settings, int startWindowMs = 500) const;
    QString internetAddress() const;
    QString folder() const { return folder_.path(); }
    const FtpTestServer& server() const { return server_; }

    // The installed program, dated `modified`: it runs until "parar" appears beside it.
    void install(const QByteArray& mark, const QDateTime& modified) const;
    // Publishes `program` dated `modified` with its signature.
    void publish(const QByteArray& program, const QDateTime& modified, Signature signature) const;
    // A program that writes the path it was started by to "iniciado" and runs until "parar"
    // appears beside it (30 s at most), which it then deletes.
    static QByteArray RunningProgram(const QByteArray& mark);
    // A program that ends at once with a failure.
    static QByteArray FailingProgram();

    // A file of the executable's folder; "(missing)" when there is none.
    QByteArray read(const QString& name) const;
    void write(const QString& name, const QByteArray& content) const;
    // Every file in the executable's folder, hidden ones too.
    QStringList files() const;
    // Ends a program started from the folder; false when it did not end in time.
    bool stopPrograms() const;

private:
    FtpTestServer server_;
    QTemporaryDir folder_;
    QTcpServer internet_;              // the public address of the internet check
    ReleaseKey key_ = NewReleaseKey(); // the releases' key
};

// A day of March 2026 at an hour, local time.
QDateTime Day(int day, int hour, int minute = 0);

} // namespace cadernal::testing

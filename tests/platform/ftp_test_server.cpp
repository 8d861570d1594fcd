/*
 * Starts the scripted FTP server as a Python child process serving the "root" subfolder of a
 * temporary folder to one account, and learns its port from the first line the child prints. The
 * same temporary folder holds the server's log, which log() reads back, while put() writes files
 * under the root so a test can arrange what the server offers. The server runs until the
 * destructor closes its standard input.
 */
#include "tests/platform/ftp_test_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

namespace cadernal::testing {

FtpTestServer::FtpTestServer(Account account) : account_(std::move(account)) {
    QDir(folder_.path()).mkpath(QStringLiteral("root"));
    process_.setProgram(QStringLiteral(CADERNAL_PYTHON3));
    process_.setArguments({QStringLiteral(CADERNAL_FTP_SERVER_SCRIPT),
                           folder_.filePath(QStringLiteral("root")), account_.user, account_.password,
                           account_.permissions, folder_.filePath(QStringLiteral("ftp.log"))});
    // The child's error output goes straight to the test's own, leaving standard output for the
    // port line alone.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    const QDeadlineTimer deadline(20000);
    // Waits until a whole line is ready, the child exits, or 20 s pass; the floor of 1 ms keeps
    // the wait from being passed 0 as the deadline runs out.
    while (!process_.canReadLine() && process_.state() != QProcess::NotRunning && !deadline.hasExpired())
        process_.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
    // A missing line or non-numeric text converts to 0, which marks the start as failed.
    port_ = static_cast<quint16>(process_.readLine().trimmed().toUInt());
    if (port_ == 0)
        failure_ =
            QStringLiteral("the FTP server did not start (python3-pyftpdlib missing? see scripts/deps): ") +
            process_.errorString();
}

FtpTestServer::~FtpTestServer() {
    process_.closeWriteChannel(); // the server ends when its input closes
    if (!process_.waitForFinished(10000))
        process_.kill();
    process_.waitForFinished(10000);
}

void FtpTestServer::put(const QString& path, const QByteArray& content, const QDateTime& modified) const {
    // The path's first character is dropped, so callers pass server paths that begin with "/".
    const QString local = QDir(folder_.filePath(QStringLiteral("root"))).filePath(path.mid(1));
    QDir().mkpath(QFileInfo(local).absolutePath());
    QFile file(local);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    // Flushed first so the buffered bytes, written on close, do not overwrite the modification
    // time set next.
    file.flush();
    if (modified.isValid())
        file.setFileTime(modified, QFileDevice::FileModificationTime);
}

QByteArray FtpTestServer::log() const {
    QFile file(folder_.filePath(QStringLiteral("ftp.log")));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

quint16 ClosedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    // The server closes on return, so the port is free again with nothing listening on it.
    return server.serverPort();
}

} // namespace cadernal::testing

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace cadernal::testing {

// The one account of a test FTP server.
struct FtpTestAccount {
    QString user = QStringLiteral("atualiza");
    QString password = QStringLiteral("Pw-9f3k!cadernal");
    QString permissions = QStringLiteral("elr"); // pyftpdlib's: change folder, list, download
};

// A real FTP server on a free loopback port (Debian's python3-pyftpdlib, a child process)
// serving a temporary folder to one account.
class FtpTestServer {
public:
    using Account = FtpTestAccount;

    explicit FtpTestServer(Account account = {});
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // Empty when the server listens; else why it does not.
    QString failure() const { return failure_; }
    quint16 port() const { return port_; }
    const Account& account() const { return account_; }

    // Writes a file under the server's root ("/www/x" → <root>/www/x), dated `modified`
    // when given.
    void put(const QString& path, const QByteArray& content, const QDateTime& modified = {}) const;
    // Every command the server was sent, as its log has them so far.
    QByteArray log() const;

private:
    Account account_;
    QTemporaryDir folder_; // the served root and the log
    QProcess process_;
    quint16 port_ = 0;
    QString failure_;
};

// A loopback port on which nothing listens.
quint16 ClosedPort();

} // namespace cadernal::testing

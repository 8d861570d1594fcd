#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

class QIODevice;

namespace cadernal {

// Where an FTP session logs in. The password goes to the library and nowhere else.
struct FtpAccount {
    QString host;
    quint16 port = 21;
    QString user;
    QString password;
};

// How long a session waits on the network before it gives up.
struct FtpTimeouts {
    std::chrono::milliseconds connect{10000}; // to open the control connection
    std::chrono::seconds response{15};        // for each reply of the server
    std::chrono::seconds stalled{30};         // a transfer that moves no byte this long ends
};

// How one request ended; the reason never holds the account's password.
struct FtpResult {
    enum class Kind {
        Done,
        NotFound, // the server has no such file or folder, or refuses it
        Failed,   // the connection, the login or the transfer failed
    };
    Kind kind = Kind::Done;
    QString reason; // the library's description of a failure

    explicit operator bool() const { return kind == Kind::Done; }
};

// An FTP session over libcurl in passive mode, every request on one control connection.
// Each call blocks until the server answers or a timeout ends it; the wait hook runs
// meanwhile (to keep windows painted).
class FtpClient {
public:
    explicit FtpClient(FtpAccount account, FtpTimeouts timeouts = {});
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    void setWaitHook(std::function<void()> hook);

    // Connects and logs in.
    FtpResult connectToServer();
    // The names in `folder` (absolute, or relative to the login folder).
    FtpResult list(const QString& folder, QStringList& names);
    // The file's modification time as the server states it.
    FtpResult modificationTime(const QString& path, QDateTime& time);
    // Writes the file's bytes to `target`; more than `maxBytes` fails.
    FtpResult download(const QString& path, QIODevice& target, qint64 maxBytes);
    // Says goodbye to the server, if connected; never fails.
    void disconnect();

private:
    struct Session;
    std::unique_ptr<Session> session_; // the library's handle and this session's settings
};

} // namespace cadernal

#include "platform/internet_check.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSettings>
#include <QTcpSocket>

namespace cadernal {

namespace {

// Shows the waiting cursor for its lifetime, when there is a window system.
class WaitingCursor {
public:
    WaitingCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (shown_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitingCursor() {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitingCursor(const WaitingCursor&) = delete;
    WaitingCursor& operator=(const WaitingCursor&) = delete;

private:
    bool shown_; // whether this object set the cursor and must restore it
};

bool Connects(const QString& endereco, std::chrono::milliseconds timeout) {
    const qsizetype colon = endereco.lastIndexOf(u':');
    if (colon <= 0)
        return false;
    bool ok = false;
    const uint port = endereco.mid(colon + 1).toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        return false;
    QTcpSocket socket;
    socket.connectToHost(endereco.left(colon), static_cast<quint16>(port));
    const bool connected = socket.waitForConnected(static_cast<int>(timeout.count()));
    socket.abort();
    return connected;
}

} // namespace

QString EnderecoInternet() {
    return EnderecoInternet(QSettings());
}

QString EnderecoInternet(const QSettings& settings) {
    return settings.value(QLatin1String(EnderecoInternetSetting)).toString().trimmed();
}

bool VerificaInternet(const QString& endereco, std::chrono::milliseconds timeout) {
    try {
        if (endereco.isEmpty())
            return false;
        WaitingCursor cursor;
        return Connects(endereco, timeout);
    } catch (...) {
        // The check only decides whether to look for updates; any failure means "no".
        return false;
    }
}

bool VerificaInternet() {
    try {
        return VerificaInternet(EnderecoInternet());
    } catch (...) {
        return false;
    }
}

} // namespace cadernal

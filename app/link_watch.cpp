/*
 * Periodically tries TCP connections to every address the callback returns and emits reachable
 * when the first one connects. Each tick first drops the sockets of the previous tick, so an
 * attempt has one interval to succeed. Ticks do nothing while a modal window is open. stop and the
 * destructor abort any attempts still open.
 */
#include "app/link_watch.h"

#include <QApplication>
#include <QTcpSocket>

namespace cadernal {

LinkWatch::LinkWatch(Addresses addresses, QObject* parent)
    : QObject(parent), addresses_(std::move(addresses)) {
    setObjectName(QStringLiteral("LinkWatch"));
    connect(&timer_, &QTimer::timeout, this, &LinkWatch::knock);
}

LinkWatch::~LinkWatch() {
    dropSockets();
}

void LinkWatch::start(int intervalMs) {
    // Restarts only when idle or when the interval changes, so repeated calls do not reset the
    // countdown.
    if (!timer_.isActive() || timer_.interval() != intervalMs)
        timer_.start(intervalMs);
}

void LinkWatch::stop() {
    timer_.stop();
    dropSockets();
}

void LinkWatch::knock() {
    dropSockets(); // a knock not answered within one interval has failed
    // No knock while a modal window is open.
    if (QApplication::activeModalWidget() != nullptr)
        return;
    std::vector<ServerAddress> addresses;
    try {
        addresses = addresses_();
    } catch (const std::exception&) {
        return; // settings without a valid address: the teacher's next request says why
    }
    for (const ServerAddress& a : addresses) {
        auto* socket = new QTcpSocket(this);
        sockets_.push_back(socket);
        connect(socket, &QTcpSocket::connected, this, [this] {
            // The first connection drops every socket, including itself, so reachable fires once
            // per tick.
            dropSockets();
            emit reachable();
        });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] {
            // A failed socket removes only itself; the others keep trying.
            std::erase(sockets_, socket);
            socket->deleteLater();
        });
        socket->connectToHost(QString::fromStdString(a.host), QString::fromStdString(a.port).toUShort());
    }
}

void LinkWatch::dropSockets() {
    for (QTcpSocket* socket : sockets_) {
        // Disconnected before abort so that its signals cannot run the lambdas that change
        // sockets_ during this loop.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    sockets_.clear();
}

} // namespace cadernal

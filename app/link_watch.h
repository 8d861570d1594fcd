#pragma once

#include "server/remote/server_addresses.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

class QTcpSocket;

namespace cadernal {

// Knocks at the school's server now and then without blocking the window: a TCP connection
// opened in the background to each of its addresses, dropped at once. `reachable` tells the
// first time one of them answers, so that what waits for the link is sent as soon as it is back.
// No knock while a screen holds the window (a modal dialog): that screen's next request sends
// what waits before its own, and a sending must not run in the middle of its work.
class LinkWatch : public QObject {
    Q_OBJECT
public:
    using Addresses = std::function<std::vector<ServerAddress>()>;

    LinkWatch(Addresses addresses, QObject* parent);
    ~LinkWatch() override;

    // Knocks every `intervalMs` until stopped; the first knock comes after one interval, and a knock
    // not answered by the next one has failed.
    void start(int intervalMs = 30000);
    void stop();
    bool active() const { return timer_.isActive(); }

signals:
    void reachable();

private:
    void knock();
    void dropSockets();

    Addresses addresses_;
    QTimer timer_;
    std::vector<QTcpSocket*> sockets_; // the knock under way, one per address
};

} // namespace cadernal

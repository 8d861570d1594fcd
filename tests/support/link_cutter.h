#pragma once

#include "wire/socket.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace cadernal::testing {

// Where a write action's link is cut.
enum class CutPoint {
    BeforeRequest, // the request never reaches the server
    AfterRequest,  // the request is delivered and the link closed at once: the server may be at work
    AfterReply,    // the server answered whole (it has stored the action), the client hears nothing
    MidReply,      // the client hears half of the answer
};

const char* NameOf(CutPoint point);

// A loopback relay in front of a server port, as a home's flaky line: it forwards every byte
// both ways until told to cut the link (close both sides) at a point of the next write action
// the client sends (a request that carries an action id; session openings and reads pass).
// After a cut it accepts new connections and forwards as before.
class LinkCutter {
public:
    explicit LinkCutter(uint16_t serverPort);
    ~LinkCutter();
    LinkCutter(const LinkCutter&) = delete;
    LinkCutter& operator=(const LinkCutter&) = delete;

    uint16_t port() const { return port_; }
    // Cuts each of the next `times` write actions at `point`.
    void cutNextWrites(CutPoint point, int times = 1);
    // Links cut so far (counted before the client can notice).
    int cuts() const { return cuts_; }

private:
    // One client connection and its own connection to the server.
    struct Link {
        Socket client;
        Socket server;
        std::string fromClient;             // an unfinished request frame
        std::string fromServer;             // the reply held back for a cut
        std::optional<CutPoint> cutOnReply; // the request went through; cut on its reply
    };

    void run();
    void accept();
    // Both answer false when the link is over.
    bool fromClient(Link& link);
    bool fromServer(Link& link);
    // Whether the frame is a write action to cut, and where (the armed cut is spent).
    std::optional<CutPoint> cutFor(const std::string& frame);
    void cut(Link& link);

    const uint16_t serverPort_;
    uint16_t port_ = 0;
    Socket listener_;
    int wake_[2] = {-1, -1}; // a byte on the pipe stops the relay
    std::vector<Link> links_;
    std::mutex mutex_; // guards the armed cut
    CutPoint point_ = CutPoint::BeforeRequest;
    int armed_ = 0;
    std::atomic<int> cuts_{0};
    std::thread thread_;
};

} // namespace cadernal::testing

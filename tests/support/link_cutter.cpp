/*
 * Runs a relay thread that accepts loopback clients, opens a matching server connection for each,
 * and copies bytes both ways while watching client frames for write actions to cut. The
 * constructor binds a kernel-chosen loopback port and starts run(). The destructor writes a byte
 * on the wake pipe so poll returns and the thread ends. cutNextWrites arms a count under the
 * mutex, and fromClient asks cutFor about each whole request frame, which spends one armed cut.
 * The link is then cut at once, or marked so that fromServer holds back the reply and cuts once it
 * is whole.
 */
#include "link_cutter.h"

#include "wire/message_codec.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace cadernal::testing {

namespace {

// The end of the first whole frame (4-byte big-endian length, then the payload); 0 while incomplete.
size_t FrameEnd(const std::string& bytes) {
    // Fewer than 4 bytes cannot hold the length prefix yet.
    if (bytes.size() < 4)
        return 0;
    size_t length = 0;
    // Big-endian: prefix bytes 00 00 01 02 give length 258.
    for (int i = 0; i < 4; ++i)
        length = length << 8 | static_cast<unsigned char>(bytes[i]);
    // With length 258 the frame ends at 262; with only 100 bytes buffered this answers 0 and the
    // caller waits for more.
    return bytes.size() < 4 + length ? 0 : 4 + length;
}

// Reads take what poll announced; writes of a loopback peer that reads finish at once.
Deadline Now() {
    return std::chrono::steady_clock::now();
}
Deadline Soon() {
    return Now() + std::chrono::seconds(5);
}

// Nothing more than what poll announced: a spurious wake-up is no end of the link.
bool Alive(Socket::Status status) {
    return status == Socket::Status::Ok || status == Socket::Status::Timeout;
}

} // namespace

const char* NameOf(CutPoint point) {
    switch (point) {
    case CutPoint::BeforeRequest:
        return "BeforeRequest";
    case CutPoint::AfterRequest:
        return "AfterRequest";
    case CutPoint::AfterReply:
        return "AfterReply";
    case CutPoint::MidReply:
        return "MidReply";
    }
    return "?";
}

LinkCutter::LinkCutter(uint16_t serverPort) : serverPort_(serverPort) {
    // Non-blocking, so accept and reads never stall the single relay thread; port 0 in the zeroed
    // address lets the kernel pick a free one.
    listener_ = Socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    // getsockname reads back the port the kernel assigned; any failing step throws with errno's
    // text.
    if (!listener_.valid() || ::bind(listener_.fd(), raw, size) != 0 || ::listen(listener_.fd(), 16) != 0 ||
        ::getsockname(listener_.fd(), raw, &size) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("LinkCutter: ") + std::strerror(errno));
    port_ = ntohs(address.sin_port);
    // Started last, once every member the thread uses is set.
    thread_ = std::thread([this] { run(); });
}

LinkCutter::~LinkCutter() {
    const char stop = 0;
    (void)!::write(wake_[1], &stop, 1); // an empty pipe always takes a byte
    // The join comes before closing the pipe, because run still polls wake_[0] until it sees the
    // byte.
    thread_.join();
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void LinkCutter::cutNextWrites(CutPoint point, int times) {
    std::lock_guard lock(mutex_);
    point_ = point;
    armed_ = times;
}

void LinkCutter::run() {
    for (;;) {
        // Rebuilt on each pass because links_ changes: index 0 is the wake pipe, 1 the listener,
        // then link i's server at 2+2i and its client at 3+2i.
        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_.fd(), POLLIN, 0}};
        for (const Link& link : links_) {
            fds.push_back({link.server.fd(), POLLIN, 0});
            fds.push_back({link.client.fd(), POLLIN, 0});
        }
        // A poll error other than an interruption by a signal ends the relay thread.
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            return;
        if (fds[0].revents != 0)
            return;
        // Links accepted now go after the ones polled, whose places stay.
        const size_t polled = links_.size();
        if (fds[1].revents != 0)
            accept();
        // Walks backward, so erasing link i leaves the lower links still to be visited at their
        // indices; && skips the client side once the server side has ended the link.
        for (size_t i = polled; i-- > 0;) {
            Link& link = links_[i];
            const bool alive = (fds[2 + 2 * i].revents == 0 || fromServer(link)) &&
                               (fds[3 + 2 * i].revents == 0 || fromClient(link));
            if (!alive)
                links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void LinkCutter::accept() {
    Socket client(::accept4(listener_.fd(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!client.valid())
        return;
    const int on = 1;
    ::setsockopt(client.fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::string error;
    Socket server =
        Socket::connectTo("127.0.0.1", std::to_string(serverPort_), std::chrono::seconds(5), error);
    if (server.valid()) // otherwise the client sees its link close
        links_.push_back(Link{std::move(client), std::move(server), {}, {}, std::nullopt});
}

bool LinkCutter::fromClient(Link& link) {
    if (!Alive(link.client.readSome(link.fromClient, Now())))
        return false;
    // Takes every whole frame buffered; a partial tail stays in fromClient for the next read.
    for (size_t end = FrameEnd(link.fromClient); end > 0; end = FrameEnd(link.fromClient)) {
        const std::string frame = link.fromClient.substr(0, end);
        link.fromClient.erase(0, end);
        const std::optional<CutPoint> point = cutFor(frame);
        // The link closes before the frame is written, so the server never sees it.
        if (point == CutPoint::BeforeRequest) {
            cut(link);
            return false;
        }
        if (link.server.writeAll(frame, Soon()) != Socket::Status::Ok)
            return false;
        if (point == CutPoint::AfterRequest) {
            cut(link);
            return false;
        }
        // AfterReply or MidReply: the request went through, and fromServer now withholds its
        // reply.
        if (point)
            link.cutOnReply = point;
    }
    return true;
}

bool LinkCutter::fromServer(Link& link) {
    // With no cut pending, bytes pass straight through without framing.
    if (!link.cutOnReply) {
        std::string bytes;
        return Alive(link.server.readSome(bytes, Now())) &&
               link.client.writeAll(bytes, Soon()) == Socket::Status::Ok;
    }
    if (!Alive(link.server.readSome(link.fromServer, Now())))
        return false;
    // Buffers the reply until its first frame is whole.
    const size_t end = FrameEnd(link.fromServer);
    if (end == 0)
        return true;
    // Sends the first half of the frame, e.g. 131 bytes of a 262-byte frame; the write's status
    // goes unchecked because the link is cut next.
    if (link.cutOnReply == CutPoint::MidReply)
        link.client.writeAll(std::string_view(link.fromServer).substr(0, end / 2), Soon());
    cut(link);
    return false;
}

std::optional<CutPoint> LinkCutter::cutFor(const std::string& frame) {
    std::lock_guard lock(mutex_);
    // Unarmed: no decoding, every frame passes.
    if (armed_ == 0)
        return std::nullopt;
    Request request;
    std::string error;
    // substr(4) skips the length prefix; undecodable frames, non-actions and actions without an id
    // spend nothing.
    if (!message_codec::decode(std::string_view(frame).substr(4), request, error) ||
        request.kind != RequestKind::Action || request.actionId.empty())
        return std::nullopt;
    // Each matching write spends one, so after `times` matches frames pass again.
    --armed_;
    return point_;
}

void LinkCutter::cut(Link& link) {
    // Counted before the close, so a client that sees the close finds the count already raised.
    ++cuts_;
    link.client.close();
    link.server.close();
}

} // namespace cadernal::testing

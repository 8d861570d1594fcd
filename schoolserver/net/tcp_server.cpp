/*
 * Accepts TCP connections on one thread and runs each as a ClientSession on a thread of its own,
 * kept in served_ until it is reaped. start() binds the listener and launches acceptLoop(). Each
 * accepted connection is checked by refusal() under mutex_: it is either served, admitted after
 * the oldest unopened session is stopped to make room, or answered with an EServerBusy error.
 * reapFinished() joins the threads of finished sessions, and stop() ends the loop, then stops and
 * joins every session left. All sessions are handed the one budget_.
 */
#include "tcp_server.h"

#include "client_address.h"
#include "server_log.h"
#include "wire/message_codec.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>

namespace cadernal {

TcpServer::TcpServer(ServerOptions options, Dispatcher::AddressedSessionFactory factory)
    : options_(std::move(options)), budget_(options_.requestBudget), factory_(std::move(factory)) {}

// Adapts a factory that ignores the client's address to the addressed form by dropping both string
// arguments.
TcpServer::TcpServer(ServerOptions options, Dispatcher::SessionFactory factory)
    : TcpServer(std::move(options), [factory = std::move(factory)](const std::string&, const std::string&) {
          return factory();
      }) {}

TcpServer::~TcpServer() {
    stop();
}

void TcpServer::start() {
    sockaddr_storage address{};
    socklen_t length = 0;
    // Both views alias the one sockaddr_storage, and only the one whose family is set below is
    // used.
    auto& v4 = reinterpret_cast<sockaddr_in&>(address);
    auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
    if (inet_pton(AF_INET, options_.listenAddress.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(options_.port);
        length = sizeof v4;
    } else if (inet_pton(AF_INET6, options_.listenAddress.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(options_.port);
        length = sizeof v6;
    } else {
        throw std::runtime_error("Endereço de escuta inválido: '" + options_.listenAddress + "'.");
    }
    Socket s(::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const int on = 1;
    ::setsockopt(s.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (!s.valid() || ::bind(s.fd(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(s.fd(), 128) != 0)
        throw std::runtime_error("Não foi possível escutar em " + options_.listenAddress + ":" +
                                 std::to_string(options_.port) + ": " + std::strerror(errno) + ".");
    ::getsockname(s.fd(), reinterpret_cast<sockaddr*>(&address), &length);
    port_ = address.ss_family == AF_INET ? ntohs(v4.sin_port) : ntohs(v6.sin6_port);
    // listener_ is set before the accept thread starts, since acceptLoop reads it.
    listener_ = std::move(s);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

void TcpServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listener_.fd(), POLLIN, 0};
        // The timeout only bounds how long a stop can go unnoticed.
        if (::poll(&p, 1, 500) <= 0)
            continue;
        sockaddr_storage peer{};
        socklen_t length = sizeof peer;
        Socket client(::accept4(listener_.fd(), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC));
        if (!client.valid()) {
            // Out of descriptors the listener stays readable: pause instead of spinning.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                logLine(std::string("falha ao aceitar conexão: ") + std::strerror(errno));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            // Other accept failures are simply retried on the next poll.
            continue;
        }
        const int on = 1;
        ::setsockopt(client.fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        // The first part feeds the per-address limits; the second only appears in log lines.
        const auto [address, peerAddress] = DescribeClient(peer);
        // Every line about the connection starts with its number and client, its session's lines too.
        const std::string peerText = "sessão=" + std::to_string(++connections_) + " cliente=" + peerAddress;
        // Finished sessions are reaped first so they do not count against the limits; reapFinished
        // takes mutex_ itself, hence before the lock_guard.
        reapFinished();
        const std::lock_guard lock(mutex_);
        // Checked again under the lock: stop() swaps served_ out under this mutex, and a session
        // added after that would never be stopped or joined.
        if (stopping_)
            break;
        if (const char* why = refusal(address)) {
            logLine(peerText + " conexão recusada (" + why + ")");
            // The refused client gets one error reply, with at most one second for it to leave.
            const Reply busy =
                Reply::error(0, "EServerBusy", "Servidor ocupado: tente novamente em instantes.");
            MessageStream(std::move(client))
                .send(message_codec::encode(busy),
                      std::chrono::steady_clock::now() + std::chrono::seconds(1));
            continue;
        }
        try {
            auto session = std::make_unique<ClientSession>(std::move(client), address, peerText, options_,
                                                           budget_, factory_);
            // The thread captures a raw pointer: the unique_ptr moves into served_, but the
            // session object itself does not move.
            ClientSession* const served = session.get();
            // The entry goes in before its thread exists, so the session is already listed when
            // run() starts.
            served_.push_back(Served{std::move(session), std::thread()});
            try {
                served_.back().thread = std::thread([served] { served->run(); });
            } catch (...) {
                // Without this, an entry with an unstarted thread would stay, and joining it later
                // in reapFinished or stop would throw.
                served_.pop_back();
                throw;
            }
            logLine(peerText + " conexão aceita");
        } catch (const std::exception& e) {
            // Out of threads or memory: the connection goes away unserved (the client sees the link
            // close) and the server goes on with the others.
            logLine(peerText + " conexão recusada (sem recursos para uma nova sessão: " + e.what() + ")");
        }
    }
}

// Counts only sessions not evicted, since evicted ones stay listed until they finish. The
// per-address limit is checked first, so with maxSessionsPerAddress 32 the 33rd connection from
// one address is refused even when an eviction could free a place.
const char* TcpServer::refusal(const std::string& address) {
    size_t live = 0, fromAddress = 0;
    for (const Served& s : served_) {
        if (s.evicted)
            continue;
        ++live;
        fromAddress += s.session->address() == address;
    }
    if (fromAddress >= options_.maxSessionsPerAddress)
        return "limite de sessões do endereço";
    if (live < options_.maxSessions)
        return nullptr;
    // served_ is in order of arrival: the first stranger found is the oldest.
    auto stranger = std::find_if(served_.begin(), served_.end(),
                                 [](const Served& s) { return !s.evicted && !s.session->opened(); });
    if (stranger == served_.end())
        return "limite de sessões do servidor";
    // Marking it keeps the next refusal from counting or choosing it again, while its thread ends
    // on its own and reapFinished joins it.
    stranger->evicted = true;
    stranger->session->stop();
    logLine(stranger->session->peer() + " dá lugar a outra conexão: é a mais antiga sem sessão aberta");
    return nullptr;
}

// Finished entries are spliced out under the lock and their threads joined after it is released,
// so a slow join does not hold up the accept loop.
void TcpServer::reapFinished() {
    std::list<Served> done;
    {
        const std::lock_guard lock(mutex_);
        for (auto it = served_.begin(); it != served_.end();) {
            // Taken before the splice, which moves it into done.
            auto next = std::next(it);
            if (it->session->finished())
                done.splice(done.end(), served_, it);
            it = next;
        }
    }
    for (auto& d : done)
        d.thread.join();
}

// Counts entries not yet reaped, evicted ones included.
size_t TcpServer::sessionCount() {
    reapFinished();
    const std::lock_guard lock(mutex_);
    return served_.size();
}

// Only the first call does the work; a later call, such as the destructor's after an explicit
// stop, returns at once.
void TcpServer::stop() {
    if (stopping_.exchange(true))
        return;
    listener_.shutdown();
    if (acceptThread_.joinable())
        acceptThread_.join();
    // Closed only after the accept thread is joined, since that thread still uses the descriptor.
    listener_.close();
    std::list<Served> all;
    {
        const std::lock_guard lock(mutex_);
        all.swap(served_);
    }
    // Every session is told to stop before any is joined, so they wind down together rather than
    // one after another.
    for (auto& s : all)
        s.session->stop();
    for (auto& s : all)
        s.thread.join();
}

} // namespace cadernal

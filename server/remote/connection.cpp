/*
 * Keeps the client's single link to the school server. open() checks the protocol and encryption
 * settings and walks the configured addresses; openAt() connects, may start TLS, and opens a
 * session that presents the resume token. execute() refuses re-entry, opens the link when it is
 * closed, and runs exchange(), which numbers the request, sends it, waits in awaitReply() and
 * checks the reply. A link failure surfaces as LinkFailed, so execute() can resend a repeatable
 * request once over a new connection; lost() closes the link and raises TransportError directly,
 * so that request is not resent.
 */
#include "connection.h"

#include "server_addresses.h"
#include "transport_error.h"
#include "wire/message_codec.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace cadernal {

namespace {

// Only "localhost", "::1" and addresses starting with "127." count as this machine; in "auto" mode
// these alone go unencrypted.
bool isLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.starts_with("127.");
}

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

// These eight keys are the whole parameter set: setParam and param reject any other name, so no
// key can be added later.
Connection::Connection()
    : params_{{"HostName", "127.0.0.1"},
              {"Port", "211"},
              {"CommunicationProtocol", "tcp/ip"},
              {"DatasnapContext", DatasnapContext},
              {"DSAuthenticationUser", ""},
              {"DSAuthenticationPassword", ""},
              {"Criptografia", "auto"},
              {"CertificadoConfiavel", ""}} {}

Connection::~Connection() = default;

void Connection::setParam(const std::string& name, std::string value) {
    const auto it = params_.find(name);
    if (it == params_.end())
        throw std::invalid_argument("parâmetro de conexão desconhecido: " + name);
    it->second = std::move(value);
}

const std::string& Connection::param(const std::string& name) const {
    const auto it = params_.find(name);
    if (it == params_.end())
        throw std::invalid_argument("parâmetro de conexão desconhecido: " + name);
    return it->second;
}

void Connection::close() {
    stream_.reset();
}

// Raises TransportError rather than LinkFailed, so execute() never resends after a timeout, an
// oversized or undecodable reply, or a reply out of order.
void Connection::lost(const std::string& message) {
    close();
    throw TransportError(message);
}

// Does nothing while a stream is open; the protocol and the mode are compared case-insensitively,
// so "TLS" is accepted as "tls".
void Connection::open() {
    if (connected())
        return;
    if (lowered(param("CommunicationProtocol")) != "tcp/ip")
        throw TransportError("Protocolo de comunicação '" + param("CommunicationProtocol") +
                             "' não suportado.");
    const std::string mode = lowered(param("Criptografia"));
    if (mode != "auto" && mode != "tls" && mode != "nenhuma")
        throw TransportError("Criptografia '" + param("Criptografia") +
                             "' desconhecida: use auto, tls ou nenhuma.");
    const std::vector<ServerAddress> addresses = ParseServerAddresses(param("HostName"), param("Port"));
    if (addresses.size() == 1)
        return openAt(addresses.front(), mode);
    // Several instances serve the school: the one that answered last is tried first, then the
    // others in turn. A refused login or resume is the school's answer, not the instance's.
    std::string failures;
    // Example: with three addresses and preferred_ at 2, the order tried is 2, 0, 1, and the one
    // that opens becomes preferred_. With no addresses the loop is skipped and only the summary
    // error is raised.
    for (size_t i = 0; i < addresses.size(); ++i) {
        const size_t which = (preferred_ + i) % addresses.size();
        try {
            openAt(addresses[which], mode);
            preferred_ = which;
            return;
        } catch (const LoginLost&) {
            throw;
        } catch (const TransportError& e) {
            failures += std::string("\n") + e.what();
        }
    }
    throw TransportError("Servidor desconectado: nenhum dos servidores respondeu." + failures);
}

void Connection::openAt(const ServerAddress& address, const std::string& mode) {
    const std::string& host = address.host;
    const std::string& port = address.port;
    const bool secure = mode == "tls" || (mode == "auto" && !isLoopback(host));
    // The deadline starts before the TCP connect, so the connect and the TLS handshake share one
    // connectTimeout_ budget.
    const Deadline deadline = std::chrono::steady_clock::now() + connectTimeout_;
    std::string error;
    Socket socket = Socket::connectTo(host, port, connectTimeout_, error);
    if (!socket.valid())
        throw TransportError("Servidor desconectado: não foi possível conectar a " + host + ":" + port +
                             " (" + error + ").");
    if (secure) {
        // The TLS context is built once and reused until "CertificadoConfiavel" changes; if
        // building it fails, the error becomes TransportError and tls_ and tlsTrust_ stay as they
        // were.
        if (!tls_ || tlsTrust_ != param("CertificadoConfiavel")) {
            try {
                tls_ = TlsContext::forClient(param("CertificadoConfiavel"));
            } catch (const std::runtime_error& e) {
                throw TransportError(std::string("Conexão segura impossível: ") + e.what());
            }
            tlsTrust_ = param("CertificadoConfiavel");
        }
        if (!socket.startTls(*tls_, host, deadline, error))
            throw TransportError("Conexão segura com o servidor " + host + ":" + port +
                                 " recusada: " + error +
                                 ". Confira o endereço do servidor e o certificado nas configurações.");
    }
    stream_ = std::make_unique<MessageStream>(std::move(socket));
    openSession();
}

void Connection::openSession() {
    Request hello = Request::openSession(param("DSAuthenticationUser"), param("DSAuthenticationPassword"),
                                         param("DatasnapContext"));
    hello.resumeToken = resumeToken_;
    Reply reply;
    try {
        // A ServerError, such as a refused login, closes the link before it propagates. A
        // LinkFailed has already closed the link in exchange() and becomes TransportError, which
        // open() counts as this address failing.
        reply = exchange(hello);
    } catch (const ServerError&) {
        close();
        throw;
    } catch (const LinkFailed& failed) {
        throw TransportError(failed.message);
    }
    // Clearing the token makes the next reconnect open a plain session instead of being refused
    // again in the same way.
    if (!resumeToken_.empty() && !reply.resumed) {
        // The session is open but knows no teacher: only a new login can go on.
        resumeToken_.clear();
        loginLost_ = true;
        throw LoginLost();
    }
}

Reply Connection::execute(Request request) {
    if (inFlight_)
        throw TransportError("Aguarde: outro pedido ao servidor está em andamento.");
    inFlight_ = true;
    // Done resets inFlight_ on every exit, exceptions included, so a failed request does not block
    // the next one, while a call made from the wait hook meanwhile is turned away.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{inFlight_};
    // A read may run twice, and the server applies an action once by its id; a single write
    // might have been applied before the link failed, so it is not sent again.
    const bool repeatable =
        request.kind != RequestKind::ApplyDelta && request.kind != RequestKind::CallMethod;
    open();
    try {
        return exchange(request);
    } catch (const LinkFailed& failed) {
        if (!repeatable)
            throw TransportError(failed.message);
    }
    // exchange() closed the stream when it raised LinkFailed, so this open() reconnects, possibly
    // at another instance, and presents the resume token again; a second failure is final.
    open();
    try {
        return exchange(request);
    } catch (const LinkFailed& failed) {
        throw TransportError(failed.message);
    }
}

MessageStream::Status Connection::awaitReply(std::string& payload, Deadline deadline,
                                             std::chrono::milliseconds timeout) {
    // Without a hook, one receive waits until the deadline. With a 100 ms slice and a reply after
    // 250 ms, the hook gets false at 100 and 200 ms, then true when the reply arrives.
    bool waited = false;
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        const Deadline until = waitHook_ ? std::min(deadline, now + waitSlice_) : deadline;
        const MessageStream::Status status = stream_->receive(payload, until, timeout);
        if (!waitHook_ || status != MessageStream::Status::Timeout ||
            std::chrono::steady_clock::now() >= deadline) {
            if (waited)
                waitHook_(true);
            return status;
        }
        waited = true;
        waitHook_(false);
    }
}

Reply Connection::exchange(Request& request) {
    // Every send, a resend included, takes a fresh id; the deadline covers sending and the whole
    // reply, and session openings get the shorter connectTimeout_.
    request.id = nextId_++;
    const auto timeout = request.kind == RequestKind::OpenSession ? connectTimeout_ : callTimeout_;
    const Deadline deadline = std::chrono::steady_clock::now() + timeout;
    if (stream_->send(message_codec::encode(request), deadline) != MessageStream::Status::Ok) {
        close();
        throw LinkFailed{"Servidor desconectado: falha ao enviar o pedido."};
    }
    std::string payload;
    switch (awaitReply(payload, deadline, timeout)) {
    case MessageStream::Status::Ok:
        break;
    case MessageStream::Status::Timeout:
        lost("Servidor desconectado: tempo de resposta esgotado.");
    case MessageStream::Status::Oversized:
        lost("Servidor desconectado: resposta maior que o limite.");
    // A closed stream or any other status becomes LinkFailed, which execute() may resend.
    default:
        close();
        throw LinkFailed{"Servidor desconectado: a conexão foi encerrada."};
    }
    ++roundTrips_;
    Reply reply;
    std::string error;
    if (!message_codec::decode(payload, reply, error))
        lost("Servidor desconectado: resposta inválida (" + error + ").");
    if (reply.kind == ReplyKind::Error) {
        // An error without our id means the server could not read the request: the link is suspect.
        if (reply.id != request.id)
            close();
        // A step index marks which step of an action failed; error replies bypass the kind check
        // below.
        if (reply.failedStep >= 0)
            throw StepError(reply.errorClass, reply.message, static_cast<size_t>(reply.failedStep));
        throw ServerError(reply.errorClass, reply.message);
    }
    // Each request kind is answered by the reply kind of the same number.
    if (reply.id != request.id || static_cast<int>(reply.kind) != static_cast<int>(request.kind))
        lost("Servidor desconectado: resposta fora de ordem.");
    return reply;
}

} // namespace cadernal

#include "client_session.h"

#include "server_log.h"
#include "wire/message_codec.h"

#include <new>

namespace cadernal {

ClientSession::ClientSession(Socket socket, std::string address, std::string peer,
                             const ServerOptions& options, RequestBudget& budget,
                             Dispatcher::AddressedSessionFactory factory)
    : options_(options), budget_(budget), stream_(std::move(socket), options.limits),
      dispatcher_(std::move(factory), options.credentialCheck, options.limits), address_(std::move(address)),
      peer_(std::move(peer)) {
    dispatcher_.setPeer(address_, peer_);
    // A stranger's frames are small until the connection's pair has opened the session.
    stream_.setMaxFrame(options.maxOpeningFrame);
}

void ClientSession::stop() {
    // A request being served finishes and its reply leaves; the next read sees the end.
    stream_.socket().stopReading();
}

void ClientSession::run() {
    std::string ending;
    try {
        ending = serve();
    } catch (const std::bad_alloc&) {
        ending = "memória esgotada";
    } catch (const std::exception& e) {
        ending = std::string("erro interno: ") + e.what();
    }
    logLine(peer_ + " conexão encerrada (" + ending + ")");
    stream_.socket().shutdown();
    finished_ = true;
}

std::string ClientSession::serve() {
    const Deadline openDeadline = std::chrono::steady_clock::now() + options_.openTimeout;
    // The handshake counts toward the time a stranger has to open its session.
    if (std::string error; options_.tls && !stream_.socket().startTls(*options_.tls, {}, openDeadline, error))
        return error;
    std::string payload;
    for (;;) {
        const bool open = dispatcher_.sessionOpen();
        const auto now = std::chrono::steady_clock::now();
        const auto status =
            stream_.receive(payload, open ? now + options_.idleTimeout : openDeadline, options_.frameTimeout);
        switch (status) {
        case MessageStream::Status::Ok:
            break;
        case MessageStream::Status::Oversized: {
            // The length cannot be trusted, so neither can anything after it: answer and hang up.
            const Reply reply =
                Reply::error(0, ProtocolErrorClass, "Mensagem maior que o limite do servidor.");
            stream_.send(message_codec::encode(reply),
                         std::chrono::steady_clock::now() + options_.sendTimeout);
            return "quadro acima do limite";
        }
        case MessageStream::Status::Timeout:
            return open ? "tempo de espera esgotado" : "sessão não aberta a tempo";
        case MessageStream::Status::Failed:
            return "falha de rede";
        case MessageStream::Status::Closed:
            return "cliente desconectou";
        }
        std::string reply;
        {
            const RequestBudget::Hold hold = budget_.take(payload.size());
            reply = dispatcher_.handlePayload(payload);
            payload = std::string(); // a large request's memory goes back with its share
        }
        if (!open && dispatcher_.sessionOpen()) {
            stream_.setMaxFrame(options_.limits.maxFrame);
            opened_ = true;
        }
        if (stream_.send(reply, std::chrono::steady_clock::now() + options_.sendTimeout) !=
            MessageStream::Status::Ok)
            return "falha ao enviar resposta";
        if (dispatcher_.closing())
            return dispatcher_.closingReason();
    }
}

} // namespace cadernal

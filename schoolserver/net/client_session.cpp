#include "client_session.h"

#include "server_log.h"
#include "wire/message_codec.h"

namespace cadernal {

ClientSession::ClientSession(Socket socket, std::string peer, const ServerOptions& options,
                             Dispatcher::SessionFactory factory)
    : options_(options), stream_(std::move(socket), options.limits),
      dispatcher_(std::move(factory), options.credentialCheck, options.limits), peer_(std::move(peer)) {
    dispatcher_.setPeer(peer_);
}

void ClientSession::stop() {
    stream_.socket().shutdown();
}

void ClientSession::run() {
    std::string payload;
    const char* ending = "cliente desconectou";
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        const auto status = stream_.receive(payload, now + options_.idleTimeout, options_.frameTimeout);
        if (status == MessageStream::Status::Oversized) {
            // The length cannot be trusted, so neither can anything after it: answer and hang up.
            const Reply reply =
                Reply::error(0, ProtocolErrorClass, "Mensagem maior que o limite do servidor.");
            stream_.send(message_codec::encode(reply), now + options_.sendTimeout);
            ending = "quadro acima do limite";
            break;
        }
        if (status != MessageStream::Status::Ok) {
            if (status == MessageStream::Status::Timeout)
                ending = "tempo de espera esgotado";
            else if (status == MessageStream::Status::Failed)
                ending = "falha de rede";
            break;
        }
        const std::string reply = dispatcher_.handlePayload(payload);
        if (stream_.send(reply, std::chrono::steady_clock::now() + options_.sendTimeout) !=
            MessageStream::Status::Ok) {
            ending = "falha ao enviar resposta";
            break;
        }
        if (dispatcher_.closing()) {
            ending = "credenciais de conexão recusadas";
            break;
        }
    }
    logLine(peer_ + ": conexão encerrada (" + ending + ")");
    stream_.socket().shutdown();
    finished_ = true;
}

} // namespace cadernal

/*
 * Decodes each request payload, routes it and encodes the reply, holding the connection's session
 * service and whether the connection must end. handlePayload decodes and calls handle; handle
 * sends OpenSession to openSession and every other kind to the session service, which must exist
 * by then. Exceptions become error replies carrying the request's id; running out of memory or
 * refused credentials also set closing_, which the caller reads after sending the reply.
 */
#include "dispatcher.h"

#include "server_log.h"
#include "wire/message_codec.h"

#include <new>

namespace cadernal {

Dispatcher::Dispatcher(AddressedSessionFactory factory, CredentialCheck credentialCheck, WireLimits limits)
    : factory_(std::move(factory)), credentialCheck_(std::move(credentialCheck)), limits_(limits) {}

void Dispatcher::setPeer(std::string address, std::string peer) {
    address_ = std::move(address);
    peer_ = std::move(peer);
}

std::string Dispatcher::handlePayload(std::string_view payload) {
    Request request;
    std::string error;
    try {
        // A payload that fails to decode gets a protocol error whose id is whatever request holds
        // when decode stopped.
        if (!message_codec::decode(payload, request, error, limits_))
            return message_codec::encode(
                Reply::error(request.id, ProtocolErrorClass, "Pedido inválido: " + error));
    } catch (const std::bad_alloc&) {
        // Running out of memory while decoding ends the connection just as running out while
        // serving does.
        return message_codec::encode(outOfMemory(request.id));
    }
    return message_codec::encode(handle(request));
}

Reply Dispatcher::outOfMemory(uint64_t id) {
    // Whatever the session held may be half made: it ends, and the server serves the others.
    closing_ = "memória esgotada";
    // Dropping the session frees what it held and makes sessionOpen false; closing_ makes the
    // caller hang up after this reply.
    session_.reset();
    logLine(peer_ + " memória esgotada ao atender o pedido; conexão encerrada");
    return Reply::error(id, "EServerError", "Memória insuficiente no servidor: a conexão foi encerrada.");
}

Reply Dispatcher::handle(const Request& request) {
    try {
        if (request.kind == RequestKind::OpenSession)
            return openSession(request);
        if (!session_)
            return Reply::error(request.id, "ESessionError",
                                "Sessão não aberta: conecte-se ao servidor antes de usá-lo.");
        Reply reply = session_->serve(request);
        // The reply carries the request's id whatever the service set, so the client can match
        // them.
        reply.id = request.id;
        return reply;
    } catch (const ServerError& e) {
        // A ServerError keeps its own class and message for the client.
        return Reply::error(request.id, e.errorClass(), e.what());
    } catch (const std::bad_alloc&) {
        return outOfMemory(request.id);
    } catch (const std::exception& e) {
        // The detail stays in the server's log; the client learns only that the request failed.
        logLine(peer_ + " erro interno: " + e.what());
        return Reply::error(request.id, "EServerError", "Erro interno do servidor ao atender o pedido.");
    }
}

Reply Dispatcher::openSession(const Request& request) {
    // A second opening on the same connection is refused, and the first session stays open.
    if (session_)
        return Reply::error(request.id, "ESessionError", "Sessão já aberta nesta conexão.");
    if (request.version != ProtocolVersion)
        return Reply::error(request.id, ProtocolErrorClass,
                            "Versão de protocolo " + std::to_string(request.version) +
                                " não suportada (servidor: " + std::to_string(ProtocolVersion) + ").");
    if (request.context != DatasnapContext)
        return Reply::error(request.id, ProtocolErrorClass,
                            "Contexto '" + request.context + "' desconhecido (esperado '" + DatasnapContext +
                                "').");
    // With no check set any user and password pass. A refusal sets closing_, so the connection
    // ends after this reply and cannot keep trying passwords on it.
    if (credentialCheck_ && !credentialCheck_(request.user, request.password)) {
        logLine(peer_ + " conexão recusada: usuário ou senha de conexão inválidos");
        closing_ = "credenciais de conexão recusadas";
        return Reply::error(request.id, "EAuthError", "Usuário ou senha de conexão inválidos.");
    }
    // The session is made only after version, context and credentials pass, and stored only after
    // resume ran, so an exception from the factory or from resume leaves no session open.
    std::unique_ptr<SessionService> session = factory_(address_, peer_);
    Reply reply;
    reply.kind = ReplyKind::Session;
    reply.id = request.id;
    reply.version = ProtocolVersion;
    // A token that no longer holds opens the session all the same, without its login.
    if (!request.resumeToken.empty())
        reply.resumed = session->resume(request.resumeToken);
    session_ = std::move(session);
    return reply;
}

} // namespace cadernal

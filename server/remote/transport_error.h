#pragma once

#include "dataset/provider.h"

#include <stdexcept>
#include <string>

namespace cadernal {

// The connection to the school server failed (unreachable, lost, timed out or
// answering nonsense); the message says so in Portuguese, starting with
// "Servidor desconectado" when the link itself is gone.
class TransportError : public std::runtime_error {
public:
    explicit TransportError(const std::string& message) : std::runtime_error(message) {}
};

// The link came back but the server no longer knows the login (its resume token expired or
// was revoked) and the teacher did not renew it: the teacher must log in again.
class LoginLost : public TransportError {
public:
    LoginLost()
        : TransportError("Atenção, a conexão com o servidor caiu e o login não pôde ser retomado.\n"
                         "O que foi digitado continua na tela: entre novamente no programa para gravar "
                         "!!!...") {}
};

// The server refused one step of an action; nothing of the action was stored.
class StepError : public ServerError {
public:
    StepError(std::string errorClass, const std::string& message, size_t step)
        : ServerError(std::move(errorClass), message), step_(step) {}
    size_t step() const { return step_; }

private:
    size_t step_;
};

} // namespace cadernal

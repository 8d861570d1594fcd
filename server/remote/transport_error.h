#pragma once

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

} // namespace cadernal

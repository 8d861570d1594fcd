/*
 * Wraps a screen's send so that any failure reaches the teacher as a single std::runtime_error
 * with a Portuguese message, and words why a save is waiting in the journal.
 */
#include "classroom/send_explained.h"

#include "server/remote/transport_error.h"

#include <stdexcept>

namespace cadernal {

ServerAction::Delivery SendExplained(const std::function<ServerAction::Delivery()>& send,
                                     const char* afterFailure) {
    try {
        return send();
    } catch (const TransportError& e) {
        throw std::runtime_error(std::string("Atenção, a conexão com o servidor caiu e a gravação não foi "
                                             "confirmada (") +
                                 e.what() + ").\n" + afterFailure);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Atenção, o servidor não gravou: ") + e.what() + "\n" +
                                 afterFailure);
    }
}

std::string MotivoDaEspera(ServerAction::Delivery entrega, const std::string& semConexao) {
    // Any delivery other than Queued, Pending included, is worded with semConexao.
    return entrega == ServerAction::Delivery::Queued
               ? "aguarda gravações anteriores que ainda não chegaram ao servidor"
               : semConexao;
}

} // namespace cadernal

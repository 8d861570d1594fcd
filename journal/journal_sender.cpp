#include "journal/journal_sender.h"

#include "server/catalogue/catalogue.h"
#include "server/placeholders.h"
#include "server/remote/transport_error.h"
#include "server/tdm.h"
#include "wire/message_codec.h"

#include <map>
#include <set>

namespace cadernal {

namespace {

// Errors of a server that could not take the save now, not of the save: it waits.
bool Passageiro(const ServerError& e) {
    return e.errorClass() == "EServerBusy" || e.errorClass() == ProtocolErrorClass;
}

// The server's reason, naming the dataset of the refused step when there is one.
std::string Motivo(const Request& action, const StepError& e) {
    if (e.step() >= action.steps.size() || action.steps[e.step()].kind != RequestKind::ApplyDelta)
        return e.what();
    const std::string& step = action.steps[e.step()].name; // "TSM.<provider>"
    const RemoteDataset* dataSet = FindRemoteDatasetByProvider(step.substr(step.find('.') + 1));
    return "O servidor recusou a gravação em " + (dataSet ? dataSet->name : step) + ": " + e.what();
}

// Resets a flag when the sending ends, however it ends.
struct Sending {
    explicit Sending(bool& flag) : flag_(flag) { flag_ = true; }
    ~Sending() { flag_ = false; }
    bool& flag_;
};

} // namespace

EnvioPendentes JournalSender::sendAll() {
    EnvioPendentes envio;
    if (sending_)
        return envio;
    const Sending guard(sending_);
    std::set<std::string> retidos; // escopos behind a refused save
    for (const JournalEntry& e : journal_.entries()) {
        if (e.estado == JournalEntry::Estado::Recusada || retidos.count(e.escopo)) {
            retidos.insert(e.escopo);
            continue;
        }
        Request action;
        std::string erro;
        if (!message_codec::decode(e.request, action, erro)) {
            journal_.refuse(e.seq, "O lançamento pendente está danificado e não pode ser enviado: " + erro);
            retidos.insert(e.escopo);
            ++envio.recusadas;
            continue;
        }
        action.actionId = e.actionId;
        // Rows inserted by earlier saves are named by the keys the server gave them; a row whose
        // save is not stored yet (refused, or held itself) holds this one back.
        std::map<int32_t, int32_t> chaves;
        bool espera = false, orfa = false;
        for (int32_t placeholder : NamedPlaceholders(action.steps)) {
            if (const std::optional<int32_t> chave = journal_.key(placeholder))
                chaves[placeholder] = *chave;
            else if (journal_.knows(placeholder))
                espera = true;
            else
                orfa = true;
        }
        if (orfa) {
            journal_.refuse(e.seq, kMotivoRegistroDescartado);
            retidos.insert(e.escopo);
            ++envio.recusadas;
            continue;
        }
        if (espera) {
            retidos.insert(e.escopo);
            continue;
        }
        NameByKeys(action.steps, chaves);
        try {
            const Reply reply = dm_.resend(action);
            std::vector<AssignedKey> dadas;
            for (const Reply& step : reply.steps)
                dadas.insert(dadas.end(), step.keys.begin(), step.keys.end());
            envio.recusadas += journal_.stored(e.seq, dadas);
            ++envio.gravadas;
            dm_.takeKeys(dadas);
        } catch (const TransportError& lost) {
            envio.interrompido = true;
            envio.erro = lost.what();
            return envio;
        } catch (const StepError& refused) {
            journal_.refuse(e.seq, Motivo(action, refused));
            retidos.insert(e.escopo);
            ++envio.recusadas;
        } catch (const ServerError& refused) {
            // A login the server lost and the teacher did not renew refuses everything: not the save's fault.
            if (Passageiro(refused) || dm_.CONEXAO_CLIENT.loginLost()) {
                envio.interrompido = true;
                envio.erro = refused.what();
                return envio;
            }
            journal_.refuse(e.seq, refused.what());
            retidos.insert(e.escopo);
            ++envio.recusadas;
        }
    }
    return envio;
}

} // namespace cadernal

/*
 * Runs a closing in two steps. PreparaFechamento reads the candidate subjects and computes a
 * preview of each eligible one. GravaPrevia then stores the items that were not refused, one
 * subject at a time, through GravaFechamento. Both steps report to the progress callback, with
 * feitas counting the subjects handled so far. Each item keeps the MateriaDoFechamento it was
 * computed from, so the values written are the ones the preview showed.
 */
#include "evaluation/closing_run.h"

#include "evaluation/closing_writer.h"
#include "server/remote/transport_error.h"
#include "server/tdm.h"

namespace cadernal {

std::string PreviaDoFechamento::recusas() const {
    std::string texto;
    for (const Item& item : itens)
        if (item.fechamento.recusada())
            texto += (texto.empty() ? "" : "\n") + item.fechamento.recusa;
    return texto;
}

bool PreviaDoFechamento::algoAGravar() const {
    for (const Item& item : itens)
        if (!item.fechamento.recusada())
            return true;
    return false;
}

PreviaDoFechamento PreparaFechamento(ClosingReads& leituras, const std::vector<MateriaDaTurma>& candidatas,
                                     const ProgressoDoFechamento& progresso) {
    PreviaDoFechamento previa;
    const int total = int(candidatas.size());
    progresso({kGerandoNotas, {}, {}, 0, total});
    // Loads the lists before flags, dados and turma are asked about each subject.
    leituras.leFechamento(candidatas);
    int feitas = 0;
    for (const MateriaDaTurma& m : candidatas) {
        const ClosingReads::Flags flags = leituras.flags(m);
        // A subject that is skipped still counts in feitas, so the progress reaches total.
        if (flags.distribuida && MateriaElegivel(flags.estado, leituras.fechamentoCompleto())) {
            PreviaDoFechamento::Item item{leituras.dados(m), {}, {}};
            progresso({kGerandoNotas, item.materia.sala, item.materia.materia, feitas, total});
            item.fechamento = CalculaFechamento(item.materia);
            item.avisoChamada = leituras.turma(m.idTurma).ignoradas.aviso();
            progresso({kGerandoFaltas, item.materia.sala, item.materia.materia, feitas, total});
            previa.itens.push_back(std::move(item));
        }
        ++feitas;
    }
    return previa;
}

ResultadoDoFechamento GravaPrevia(TDM& dm, ClosingReads& leituras, const PreviaDoFechamento& previa,
                                  const ProgressoDoFechamento& progresso) {
    ResultadoDoFechamento r;
    int total = 0;
    // total counts only the subjects that will be written, so the progress measures real work.
    for (const auto& item : previa.itens)
        total += item.fechamento.recusada() ? 0 : 1;
    for (const auto& item : previa.itens) {
        if (item.fechamento.recusada())
            continue;
        const MateriaDoFechamento& m = item.materia;
        progresso({kGerando, m.sala, m.materia, r.fechadas, total});
        const std::string nome = "a Matéria " + m.materia + " da Sala " + m.sala;
        // The first failure breaks the loop, and r.fechadas keeps the count of subjects stored
        // before it.
        try {
            GravaFechamento(dm, leituras, m, item.fechamento);
        } catch (const TransportError& e) {
            r.falha = "Atenção, a conexão caiu ao gravar " + nome + " (" + e.what() +
                      ").\nAs matérias anteriores ficaram fechadas; tecle F2 de novo para completar o "
                      "fechamento !!!...";
            break;
        } catch (const std::exception& e) {
            r.falha = "Atenção, " + nome + " não foi fechada, nada dela foi gravado: " + e.what() +
                      "\nAs matérias anteriores ficaram fechadas; corrija e tecle F2 de novo !!!...";
            break;
        }
        ++r.fechadas;
    }
    // The final report has empty names and the final count.
    progresso({kGerando, {}, {}, r.fechadas, total});
    return r;
}

} // namespace cadernal

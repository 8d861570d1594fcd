#pragma once

#include "classroom/class_context.h"
#include "reports/emissao_diario.h"
#include "server/tdm.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace cadernal {

// The diary printing screen's period list: the subject's periods, then "RESULTADO FINAL".
std::vector<std::string> ListaPeriodosDoDiario(int quantBim, bool fechamentoSemestral);
// The code of an item of that list: "1" to "4", "R", "F", "O" for "RESULTADO FINAL"; empty otherwise.
std::string CodigoDoDiario(const std::string& item);

// Which documents a period offers: none of the three for the final result (or no period), no
// evaluation diary for a semester.
struct DocumentosDoDiario {
    bool presenca = false;
    bool conteudo = false;
    bool avaliacao = false;
};
DocumentosDoDiario DocumentosDoPeriodo(const std::string& codigo);

// A printed document ready to go out, in the order the screen prints.
struct DocumentoDoDiario {
    QString nome; // "Frequência", "Conteúdo", "Avaliação"
    std::function<void(const SaidaDoRelatorio&)> emite;
};

// The diary of the context's class and subject for period `bimestre`: the documents asked for
// that have something to print (an attendance sheet with rows; for the legend also content; an
// evaluation sheet with rows), in the order attendance diary, legend, evaluation diary. Every list
// they need travels in one read; the sheets are built over it. The conference mark prints while
// the period is open (its distribution row, if any, not launched).
std::vector<DocumentoDoDiario> PreparaDiario(TDM& dm, const ClassContext& ctx, const std::string& bimestre,
                                             const DocumentosDoDiario& pedidos,
                                             const QString& pastaDoPrograma);

} // namespace cadernal

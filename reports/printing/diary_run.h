#pragma once

#include "classroom/class_context.h"
#include "reports/diary_periods.h"
#include "reports/emissao_diario.h"
#include "server/tdm.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace cadernal {

// Which documents a period offers: none of the three for the final result (or no period), no
// evaluation diary for a semester. The grade stub has its own period.
struct DocumentosDoDiario {
    bool presenca = false;
    bool conteudo = false;
    bool avaliacao = false;
    bool canhoto = false;
};
DocumentosDoDiario DocumentosDoPeriodo(const std::string& codigo);

// A printed document ready to go out, in the order the screen prints.
struct DocumentoDoDiario {
    QString nome; // "Frequência", "Conteúdo", "Avaliação", "Canhoto"
    std::function<void(const SaidaDoRelatorio&)> emite;
    bool doCanhoto = false; // prints the stub's period, not the diary's
};

// The diary of the context's class and subject for period `bimestre`: the documents asked for
// that have something to print (an attendance sheet with rows; for the legend also content; an
// evaluation sheet with rows; a grade sheet with rows, for the stub's period `bimestreDoCanhoto`
// when both periods are chosen), in the order attendance diary, legend, evaluation diary, grade
// stub. Every list they need travels in one read; the sheets are built over it. The conference
// mark prints while the period is open (its distribution row, if any, not launched); the stub's
// follows its own period (ConferenciaDoCanhoto).
std::vector<DocumentoDoDiario> PreparaDiario(TDM& dm, const ClassContext& ctx, const std::string& bimestre,
                                             const DocumentosDoDiario& pedidos,
                                             const QString& pastaDoPrograma,
                                             const std::string& bimestreDoCanhoto = {});

} // namespace cadernal

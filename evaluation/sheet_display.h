#pragma once

#include "classroom/class_context.h"
#include "evaluation/evaluation_sheet.h"
#include "evaluation/notas_avaliacao_rules.h"
#include "server/tdm.h"

#include <array>
#include <string>

namespace cadernal {

struct GridCell;

// How the overview shows the evaluation sheet it read: the marks' decimals, the evaluations'
// names, the red marks and the distributed evaluations panel. Values only; the screen sets them.

// With the year's two-decimal evaluation entry (DIGITOAVALIACAO 2) the sheet's marks show and edit
// with two decimals and its total with one; otherwise the fields keep their formats.
void FormataCasasDaFolha(TDM& dm);

// The names of evaluations 1 to 8 in the bimester's distributed record of the class and subject
// (NOMECLATURAAVn); all empty without a record. Positions the distributed list on the record.
std::array<std::string, kAvaliacoes> NomesDasAvaliacoes(TDM& dm, const ClassContext& ctx,
                                                        const std::string& bimestre);

// A sheet cell is red when it is a points mark (PONTOSn) below the pass mark of its evaluation's
// maximum (AVALIACAOn), or a concept (PONTOCn) below the minimum letter; no other field is.
bool CelulaVermelha(const CoresDasNotas& cores, const GridCell& cell);

// One row of the distributed evaluations panel; both texts empty for an evaluation without a value.
struct AvaliacaoNoPainel {
    std::string nome;  // NOMECLATURAAVn
    std::string valor; // the points with two decimals, or the concept
};

// The panel's rows for evaluations 1 to 8 of a points ("P") or concept subject, from the bimester's
// distributed record; all empty without one.
std::array<AvaliacaoNoPainel, kAvaliacoes>
AvaliacoesDoPainel(TDM& dm, const ClassContext& ctx, const std::string& bimestre, const std::string& poncon);

} // namespace cadernal

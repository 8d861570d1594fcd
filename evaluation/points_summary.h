#pragma once

#include "classroom/class_context.h"
#include "evaluation/evaluation_sheet.h"
#include "grading/distribution_rules.h"
#include "server/tdm.h"

#include <array>
#include <string>
#include <vector>

namespace cadernal {

// The three points boxes of a bimester as the screens show them ("%.2f" texts).
struct PontosdaAvaliacao {
    std::string TP; // points to distribute: the bimester's points times the factor; empty when unset
    std::string PD; // points distributed: the values of the summed evaluations defined
    std::string PF; // points still to distribute: TP - PD; "0" for a subject not graded in points
};

// The points summary of the context's class and subject in bimester `fBIMESTRE`, over the
// reads of the sheet (the teacher's subject list, the class's lessons and the distributed
// evaluations of the bimester). Positions the subject list on the class and subject.
PontosdaAvaliacao Monta_PontosdaAvaliacao(TDM& dm, const ClassContext& ctx, const std::string& fBIMESTRE);

// The evaluations n (1 to 8) of the bimester marked extra (SOMAn = 0): the overview shows the
// label "Extra n" for each. An empty sum flag counts as summed.
std::vector<int> AvaliacoesExtras(TDM& dm, const ClassContext& ctx, const std::string& fBIMESTRE);

// The values of evaluations 1 to 8 of the bimester's distributed record with their sum flags;
// all empty and summed without a record.
std::array<ValorDistribuido, kAvaliacoes> ValoresDistribuidos(TDM& dm, const ClassContext& ctx,
                                                              const std::string& fBIMESTRE);

// The maxima of the current marks record (AVALIACAO1 to AVALIACAO8) with the distributed
// record's sum flags, as AlunoFechado takes them.
std::array<ValorDistribuido, kAvaliacoes>
MaximosDoAluno(const DataSet& notas, const std::array<ValorDistribuido, kAvaliacoes>& distribuidos);

} // namespace cadernal

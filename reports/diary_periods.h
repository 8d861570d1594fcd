#pragma once

#include "dataset/data_set.h"
#include "server/login_context.h"

#include <optional>
#include <string>
#include <vector>

namespace cadernal {

// The period list of the printing screens: the subject's periods (a semester only for four
// bimesters closing by semesters), then "RESULTADO FINAL".
std::vector<std::string> ListaPeriodosDoDiario(int quantBim, bool fechamentoSemestral);
// The code of an item of that list: "1" to "4", "R", "F", "O" for "RESULTADO FINAL"; empty otherwise.
std::string CodigoDoDiario(const std::string& item);

// Lessons planned and given in a period.
struct AulasDoPeriodo {
    int32_t previstas = 0;
    int32_t dadas = 0;
};

// The period's lessons from the class's lessons row of the subject (Cds_Aulas, left on it): a
// bimester's own, a semester's two bimesters, the final result's four; none when the class has no
// row for the subject.
std::optional<AulasDoPeriodo> LocalizaAulasDoPeriodo(DataSet& aulas, const ClassSelection& s,
                                                     const std::string& codigo);

} // namespace cadernal

#pragma once

#include "dataset/data_set.h"
#include "grading/concept_rules.h"

namespace cadernal {

// The school's concept table as the grading rules take it, from Cds_Conceitos in its own order.
TabelaDeConceitos LeTabelaDeConceitos(DataSet& conceitos);

} // namespace cadernal

#pragma once

#include "ui/data/grid_column.h"

#include <string>
#include <vector>

namespace cadernal {

// The 23 columns of the overview's grid (Chamada) over the evaluation sheet, every title
// centred: roll number, name, situation, then each evaluation's value and mark ("Av. n",
// "Pt. n"), the total, the absences and the closed and launched flags. Note type "P" shows
// the points fields, any other type the concept fields.
std::vector<GridColumn> MontaGrid_Avaliacao(const std::string& TipodeNota);

} // namespace cadernal

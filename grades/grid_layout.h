#pragma once

#include "ui/data/grid_column.h"

#include <optional>
#include <string>
#include <vector>

namespace cadernal {

// MontaGrid: the stub grid's columns over the grade sheet for the subject's number of terms,
// its closings and its grade type ("P" shows the points fields, anything else the concepts),
// every title centred: "Nº", "Codigo", "Descrição", "Situação", the periods, then "Total",
// "T.F.", "1ºOp.", "2ºOp." and the result. Four terms closing by bimesters and by semesters
// show both recoveries and both semesters. None for a number of terms outside 1 to 4: the grid
// keeps its columns.
std::optional<std::vector<GridColumn>> MontaGrid(int QuantidadeBimestre, bool fechamentoBimestral,
                                                 bool fechamentoSemestral, const std::string& TipodeNota);

} // namespace cadernal

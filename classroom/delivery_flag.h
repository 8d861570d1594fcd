#pragma once

#include "classroom/class_context.h"
#include "dataset/data_set.h"

namespace cadernal {

// Sets the delivered flag of bimester `bimestre` (1 to 4: BIMESTRE1 to BIMESTRE4) of the
// context's class and subject in their delivery record (Cds_Entregue, fetched for them) to
// `valor` (1 delivered, 0 released). A class and subject without a record get one, the other
// bimesters not delivered. Only posts into the dataset: the caller's action sends it with the
// rest of its writes. Raises std::invalid_argument for a bimester outside 1 to 4.
void MarcaEntregue(DataSet& entregue, const ClassContext& ctx, int bimestre, int32_t valor);

} // namespace cadernal

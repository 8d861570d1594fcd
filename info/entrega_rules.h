#pragma once

#include "common/date_time.h"
#include "dataset/value.h"

namespace cadernal {

// Where a bimester's diary stands, as its delivery-date cell shows it.
enum class SituacaoEntrega {
    Entregue,  // delivered to the school: white on green
    Vencido,   // not delivered and the bimester has ended: white on red
    AEntregar, // not delivered, still within the bimester: black on yellow
    Indefinida // no delivery flag the screen knows: white on the zebra colour
};

// The state of one bimester from its delivery flag (TRAVADOn), its last day
// (DATAFIN_nB) and today. A bimester without a last day is never overdue.
SituacaoEntrega SituacaoDataEntrega(const Value& travado, const Value& dataFinal, DateTime hoje);

} // namespace cadernal

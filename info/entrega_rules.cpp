/*
 * Classifies a bimester's delivery from its lock flag and final date, compared against today.
 */
#include "info/entrega_rules.h"

namespace cadernal {

SituacaoEntrega SituacaoDataEntrega(const Value& travado, const Value& dataFinal, DateTime hoje) {
    if (travado.isNull())
        return SituacaoEntrega::Indefinida;
    switch (travado.asInteger()) {
    case 1:
        return SituacaoEntrega::Entregue;
    case 0:
        // Only dates are compared, so on the final day itself the bimester is still to deliver; a
        // null final date is never overdue.
        return !dataFinal.isNull() && hoje.date() > dataFinal.asDateTime().date()
                   ? SituacaoEntrega::Vencido
                   : SituacaoEntrega::AEntregar;
    default:
        return SituacaoEntrega::Indefinida;
    }
}

} // namespace cadernal

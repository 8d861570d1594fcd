/*
 * Checks SituacaoDataEntrega against a table of delivery flag, end date and today. Flag 1 gives
 * Entregue whatever the dates. Flag 0 gives Vencido only once today's date is past the end date,
 * and AEntregar before that or when there is no end date. Any other flag, or an empty one, gives
 * Indefinida.
 */
#include "info/entrega_rules.h"

#include <gtest/gtest.h>

namespace cadernal {
namespace {

TEST(SituacaoDataEntrega, ByDeliveryFlagEndDateAndToday) {
    const DateTime fim = DateTime::fromDate(2026, 4, 17);
    const Value dataFinal(fim);
    const struct {
        const char* caso;
        Value travado;
        Value dataFinal;
        DateTime hoje;
        SituacaoEntrega situacao;
    } cases[] = {
        {"delivered", Value(1), dataFinal, fim.addDays(30), SituacaoEntrega::Entregue},
        {"delivered before the end", Value(1), dataFinal, fim.addDays(-30), SituacaoEntrega::Entregue},
        {"ended yesterday", Value(0), dataFinal, fim.addDays(1), SituacaoEntrega::Vencido},
        {"ends today", Value(0), dataFinal, fim, SituacaoEntrega::AEntregar},
        {"ends today, late in the day", Value(0), dataFinal, DateTime(fim.days(), 23 * 3600000),
         SituacaoEntrega::AEntregar},
        {"ends tomorrow", Value(0), dataFinal, fim.addDays(-1), SituacaoEntrega::AEntregar},
        {"no end date", Value(0), Value(), fim.addDays(400), SituacaoEntrega::AEntregar},
        {"unknown flag", Value(2), dataFinal, fim.addDays(1), SituacaoEntrega::Indefinida},
        {"empty flag", Value(), dataFinal, fim.addDays(1), SituacaoEntrega::Indefinida},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SituacaoDataEntrega(c.travado, c.dataFinal, c.hoje), c.situacao) << c.caso;
}

} // namespace
} // namespace cadernal

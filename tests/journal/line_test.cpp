#include "journal_fixture.h"

#include "journal/journal_sender.h"
#include "tests/support/netem_proxy.h"

namespace cadernal::testing {
namespace {

// A line that takes each connection and drops it at the first byte, as a modem that lost its
// uplink: a save kept as one the server could not be reached for. Once the line answers again,
// the next save goes behind the kept one without asking the server, and the journal's sender
// stores both, in order.
TEST_F(JournalTest, OverALineThatDropsEveryConnectionASaveWaitsAndTheNextQueuesOnceTheLineAnswers) {
    {
        const NetemProxy caida(CADERNAL_NETEM_PROXY, live.port(), {"--cut-after-bytes", "1"});
        ReconnectTo(caida.port());
        EXPECT_EQ(Grava(401, "01", "1.5"), kSemConexao);
    }
    ASSERT_EQ(Pendentes(), 1);

    const NetemProxy boa(CADERNAL_NETEM_PROXY, live.port());
    ReconnectTo(boa.port());
    ASSERT_TRUE(dm.Cds_Dados_AvalicaoDistribuidaTurma(1, 1, kPontos, kBimestre)) << "the line answers";
    ServerAction::Delivery entrega{};
    EXPECT_EQ(roundTripsOf([&] { entrega = Grava(401, "01", "3.5"); }), 0u) << "the server not asked";
    EXPECT_EQ(entrega, kNaFila);
    EXPECT_EQ(Pendentes(), 2);
    EXPECT_EQ(Pontos(401), "3.25") << "nothing reached the server";

    EXPECT_EQ(JournalSender(dm, *journal).sendAll().gravadas, 2);
    EXPECT_EQ(Pontos(401), "3.5") << "the later save last";
    EXPECT_EQ(Pendentes(), 0);
}

} // namespace
} // namespace cadernal::testing

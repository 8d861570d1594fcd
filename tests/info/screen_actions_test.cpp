/*
 * Checks that each listed menu action from ScreenActions builds a dialog of the expected Qt class
 * and window title, that showing the dialog leaves the named dataset active, and that closing the
 * dialog and passing the action's own dataset list to FechaDatasets leaves that dataset inactive
 * again.
 */
#include "app/screen_actions.h"

#include "tests/info/screen_test_support.h"

#include <QDialog>

namespace cadernal::testing {
namespace {

struct AcoesInfo : ScreenTest {};

TEST_F(AcoesInfo, EachActionOpensItsScreenAndClosesTheDatasetItFilled) {
    // The clock is fixed at a set day and time, so screens that read the current date see the same
    // one on every run.
    Agora(Day(2026, 3, 16), DateTime::fromTime(8, 0, 0));
    const struct {
        const char* acao;
        const char* classe;
        const char* dataset;
        const char* titulo;
    } cases[] = {
        {"ActEntregueProfessor", "cadernal::TFrmEntregaProfessor", "Cds_EntregueProfessor",
         "Turma do Professor e Data Final e Bimestre e data de Entrega"},
        {"ActCorreioProfessor", "cadernal::TFrmMensagemProf", "Cds_MensagemProf",
         "Mensagem para Professor(a)"},
        {"ActConceitos16", "cadernal::TFrmConceitos", "Cds_Conceitos", "Conceitos da Escola"},
        {"ActHorario16", "cadernal::TFrmHorarioProfessor", "Cds_ConsultaHorario", "Horário do Professor"},
        {"ActPendencias", "cadernal::TFrmPendencias", "Cds_Pendencias", "O que falta lançar"},
    };
    const std::vector<ScreenAction> acoes = ScreenActions(dm);
    for (const auto& c : cases) {
        // One loop covers every case, so each failure is labelled with its action name.
        SCOPED_TRACE(c.acao);
        const auto acao = std::find_if(acoes.begin(), acoes.end(),
                                       [&](const ScreenAction& a) { return a.action == c.acao; });
        // An ASSERT leaves the whole test, so acao is never dereferenced at end().
        ASSERT_NE(acao, acoes.end());
        ASSERT_TRUE(acao->create);
        const std::unique_ptr<QDialog> tela = acao->create(nullptr);
        EXPECT_STREQ(tela->metaObject()->className(), c.classe);
        EXPECT_EQ(tela->windowTitle(), c.titulo);
        Mostra(*tela);
        EXPECT_TRUE(dm.dataSet(c.dataset).active());
        tela->close();
        // The dataset is expected inactive only after this call, so the action's datasets list
        // must name it.
        FechaDatasets(dm, acao->datasets);
        EXPECT_FALSE(dm.dataSet(c.dataset).active());
    }
}

} // namespace
} // namespace cadernal::testing

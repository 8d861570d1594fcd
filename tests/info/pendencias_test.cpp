#include "info/frm_pendencias.h"

#include "app/abre_pendencia.h"
#include "attendance/frm_digitacao_presenca.h"
#include "classroom/class_header.h"
#include "tests/info/screen_test_support.h"
#include "tests/ui/modal_steps.h"
#include "ui/data/flag_colours.h"
#include "ui/input_controls.h"

#include <QAction>
#include <QLabel>
#include <QTableWidget>

namespace cadernal::testing {
namespace {

// Teacher 103's week of missing_school.sql, on Friday 17/04/2026 in the afternoon.
struct PainelPendencias : ScreenTest {
    std::unique_ptr<TFrmPendencias> form;

    void SetUp() override {
        ScreenTest::SetUp();
        live.school().loadFixture("missing_school.sql");
        ComoProfessor(103, "qwe456");
        Agora(Day(2026, 4, 17), DateTime::fromTime(15, 0, 0));
    }

    void Abre() {
        form = std::make_unique<TFrmPendencias>(
            dm, [this](const Pendencia& p, QWidget* owner) { AbrePendencia(dm, p, owner); });
    }

    QStringList Linha(int r) const {
        QStringList textos;
        for (int c = 0; c < form->GradePendencias->columnCount(); ++c)
            textos << form->GradePendencias->item(r, c)->text();
        return textos;
    }
};

TEST_F(PainelPendencias, ListsTheUnmarkedLessonAndTheMissingContentByDeadlineInOneRoundTrip) {
    EXPECT_EQ(roundTripsOf([&] { Abre(); }), 1u);
    ASSERT_EQ(form->GradePendencias->rowCount(), 2) << dialogs.texts().join("|").toStdString();
    // 9A's content is due with the 1st bimester (overdue since 14/04), 6A's lesson with the 2nd.
    EXPECT_EQ(Linha(0), (QStringList{"14/04/2026", "9A", "MATEMÁTICA", "1º", "14/04/2026", "Conteúdo",
                                     "Conteúdo não lançado"}));
    EXPECT_EQ(Linha(1), (QStringList{"30/06/2026", "6A", "LÍNGUA PORTUGUESA", "2º", "16/04/2026", "Presença",
                                     "Presença não lançada"}));
    EXPECT_EQ(form->GradePendencias->item(0, 0)->background().color(), CoresFlag::Vermelho);
    EXPECT_EQ(form->GradePendencias->item(1, 0)->background().color(), CoresFlag::Amarelo);
    EXPECT_EQ(form->LblTotal->text(), "2 pendência(s), a mais urgente primeiro.");
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(PainelPendencias, EnterOpensTheAttendanceAtTheLessonDay) {
    Abre();
    Mostra(*form);
    ASSERT_EQ(form->GradePendencias->rowCount(), 2);
    QTest::keyClick(form->GradePendencias, Qt::Key_Down);
    struct {
        QString turma, periodo, data, aula;
    } visto;
    QuandoPronta([](QWidget* w) { return dynamic_cast<TFrmDigitacaoPresenca*>(w) != nullptr; },
                 [&](QWidget* w) {
                     auto* tela = dynamic_cast<TFrmDigitacaoPresenca*>(w);
                     visto = {tela->Cabecalho->EditIDTURMA->text(),
                              tela->Cabecalho->ComboBIMESTRE->currentText(), tela->EditDATAAULA->text(),
                              tela->ComboGERMINADA->currentText()};
                     tela->reject();
                 });
    QTest::keyClick(form->GradePendencias, Qt::Key_Return);
    EXPECT_EQ(visto.turma, "20");
    EXPECT_EQ(visto.periodo, "2º BIMESTRE");
    EXPECT_EQ(visto.data, "16/04/2026");
    EXPECT_EQ(visto.aula, "1");
    EXPECT_EQ(Selecao().idMateria, 1);
    // Back on the panel, read again, on the same entry.
    ASSERT_EQ(form->GradePendencias->rowCount(), 2) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(form->GradePendencias->currentRow(), 1);
}

// Marked from the screen the panel opened: the lesson leaves the list, and its content is owed.
TEST_F(PainelPendencias, TheLessonMarkedFromTheScreenItOpensLeavesTheListForItsContent) {
    Abre();
    Mostra(*form);
    QTest::keyClick(form->GradePendencias, Qt::Key_Down);
    bool aberta = false, gravada = false;
    QuandoPronta([](QWidget* w) { return dynamic_cast<TFrmDigitacaoPresenca*>(w) != nullptr; },
                 [&](QWidget* w) {
                     auto* tela = dynamic_cast<TFrmDigitacaoPresenca*>(w);
                     QTest::keyClick(tela, Qt::Key_F2);
                     aberta = !tela->PainelDados->isEnabled();
                     dialogs.answer({true});
                     QTest::keyClick(tela, Qt::Key_F3);
                     gravada = tela->PainelDados->isEnabled();
                     QTest::keyClick(tela, Qt::Key_F10);
                     if (tela->isVisible())
                         tela->reject();
                 });
    QTest::keyClick(form->GradePendencias, Qt::Key_Return);
    EXPECT_TRUE(aberta) << dialogs.texts().join("|").toStdString();
    EXPECT_TRUE(gravada) << dialogs.texts().join("|").toStdString();
    ASSERT_EQ(form->GradePendencias->rowCount(), 2) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(Linha(1), (QStringList{"30/06/2026", "6A", "LÍNGUA PORTUGUESA", "2º", "16/04/2026", "Conteúdo",
                                     "Conteúdo não lançado"}));
}

TEST_F(PainelPendencias, NothingOwedSaysSoAndEnterOpensNothing) {
    live.school().execute(
        "INSERT INTO presenca VALUES (23, 1, 1, 20, 1, 1, '01', '2', '2026-04-16T00:00:00.000', "
        "1, 0, 0, 1, 0)");
    live.school().execute("INSERT INTO conteudo VALUES (22, 1, 1, 21, 2, '1', '2026-04-14T00:00:00.000', "
                          "'Equações', 0, NULL, 1, 0), "
                          "(23, 1, 1, 20, 1, '2', '2026-04-16T00:00:00.000', 'Poesia', 0, NULL, 1, 0)");
    Abre();
    EXPECT_EQ(form->GradePendencias->rowCount(), 0);
    EXPECT_EQ(form->LblTotal->text(), "Nada falta lançar.");
    EXPECT_FALSE(form->ActAbrir->isEnabled());
}

} // namespace
} // namespace cadernal::testing

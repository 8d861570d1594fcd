/*
 * Exercises TFrmMensagemProf, where a teacher reads messages and answers them, against the
 * fixture's live server and scripted dialogs. F2 starts an answer, F3 asks for confirmation and
 * then saves, F5 cancels, and F10 or Esc leave. The tests check each path, including an empty
 * answer, a declined confirmation, a server that stops, and messages that cannot be answered.
 */
#include "info/frm_mensagem_prof.h"

#include "tests/info/screen_test_support.h"
#include "ui/data/data_set_model.h"
#include "ui/data/flag_colours.h"
#include "ui/input_controls.h"

#include <QAction>
#include <QFrame>
#include <QLabel>

namespace cadernal::testing {
namespace {

struct MensagemProf : ScreenTest {
    std::unique_ptr<TFrmMensagemProf> form;
    // Bound by reference to the data module's dataset, so moving its cursor here moves the form's
    // record too.
    DataSet& ds = dm.Cds_MensagemProf;

    void Abre() {
        form = std::make_unique<TFrmMensagemProf>(dm);
        Mostra(*form);
    }
    // True only in the reading state: grid and Responder on, answer panel, Gravar and Cancelar
    // off; an answer in progress turns these the other way.
    bool Lendo() const {
        return form->DbGradeMensagem->isEnabled() && !form->PainelResposta->isEnabled() &&
               form->ActResponder->isEnabled() && !form->ActGravarResposta->isEnabled() &&
               !form->ActCancelar->isEnabled();
    }
    // Reads a grid cell through its model; column 2 holds the VISTO flag shown as SIM or NÃO, and
    // model rows count from 0 while recNo counts from 1.
    QString Texto(int row, int column) const {
        return form->DbGradeMensagem->model()->index(row, column).data().toString();
    }
};

TEST_F(MensagemProf, OpensOnTheLastMessageReading) {
    Abre();
    // Two messages for the default login; the form stands on the second, the oldest.
    ASSERT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(form->DbAssunto->toPlainText(), "Reunião") << "the oldest, last in the list";
    EXPECT_EQ(form->DBTextDATA->text(), "01/03/2026");
    EXPECT_EQ(form->DBTextANO->text(), "2026");
    EXPECT_TRUE(Lendo());
    EXPECT_FALSE(form->ImagemVisto->isHidden());
    EXPECT_FALSE(form->ImagemRS->isHidden());
    EXPECT_TRUE(form->ImagemRN->isHidden());
    EXPECT_TRUE(form->ImagemFS->isHidden());
    EXPECT_FALSE(form->ImagemFN->isHidden());
    EXPECT_EQ(Texto(0, 2), "NÃO");
    EXPECT_EQ(Texto(1, 2), "SIM");
    // Here rows are given by record number from 1: record 1, unseen, is red and record 2,
    // resolved, is green.
    EXPECT_EQ(CoresDe(*form->DbGradeMensagem, 1, "VISTO").fundo, CoresFlag::Vermelho);
    EXPECT_EQ(CoresDe(*form->DbGradeMensagem, 2, "RESOLVIDO").fundo, CoresFlag::Verde);

    ds.first();
    EXPECT_EQ(form->DbAssunto->toPlainText(), "Prazo");
    EXPECT_TRUE(form->ImagemVisto->isHidden()) << "the state follows the cursor";
    EXPECT_FALSE(form->ImagemRN->isHidden());
}

TEST_F(MensagemProf, F2DoesNothingWithoutMessages) {
    // This teacher has no messages in year 2024, so the dataset opens empty.
    Login().ano = "2024";
    Abre();
    EXPECT_EQ(ds.recordCount(), 0);
    QTest::keyClick(form.get(), Qt::Key_F2);
    EXPECT_TRUE(Lendo());
    EXPECT_EQ(ds.state(), DataSetState::Browse);
}

TEST_F(MensagemProf, F2DoesNothingOnAClosedMessage) {
    // Teacher 103 has a single message, already closed, shown by FECHADO in green and ImagemFS.
    ComoProfessor(103, "qwe456");
    Abre();
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(CoresDe(*form->DbGradeMensagem, 1, "FECHADO").fundo, CoresFlag::Verde);
    EXPECT_FALSE(form->ImagemFS->isHidden());
    QTest::keyClick(form.get(), Qt::Key_F2);
    EXPECT_TRUE(Lendo());
    EXPECT_EQ(ds.state(), DataSetState::Browse);
}

// F2 on the current message opens edit mode; the answer text is then cleared with select-all and
// Delete before F3.
TEST_F(MensagemProf, AnEmptyAnswerIsRefusedAndStaysEditable) {
    Abre();
    QTest::keyClick(form.get(), Qt::Key_F2);
    ASSERT_FALSE(Lendo());
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    EXPECT_FALSE(form->DbGradeMensagem->isEnabled()) << "no move to another message half answered";
    EXPECT_TRUE(form->DbResposta->hasFocus());
    form->DbResposta->selectAll();
    QTest::keyClick(form->DbResposta, Qt::Key_Delete);
    // The queued Yes answers the confirmation question; the empty answer is only reported after
    // it, as a second dialog.
    dialogs.answer({true});
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_EQ(dialogs.texts(),
              QStringList({"Atenção, Confirma os Dados ? ", "Atenção, Preencher a Resposta !!!..."}));
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    EXPECT_TRUE(form->PainelResposta->isEnabled());
    EXPECT_TRUE(form->DbResposta->hasFocus());
}

TEST_F(MensagemProf, AnsweringStampsTheClockAndReachesTheServer) {
    // Frozen clock, so the stamped DATARESPOSTA and HORARESPOSTA are 20/03/2026 and 14:30:15.
    Agora(Day(2026, 3, 20), DateTime::fromTime(14, 30, 15));
    // Before answering, this teacher still has an unseen message; afterwards the same query finds
    // none.
    ASSERT_TRUE(dm.Cds_Dados_MensagemNaoVista(1, 101, "2026"));
    Abre();
    ds.first(); // "Prazo", not yet answered
    QTest::keyClick(form.get(), Qt::Key_F2);
    QTest::keyClicks(form->DbResposta, "Entregue na sexta");
    dialogs.answer({true});
    QTest::keyClick(form.get(), Qt::Key_F3);

    EXPECT_EQ(dialogs.texts(), QStringList({"Atenção, Confirma os Dados ? "}));
    EXPECT_TRUE(Lendo());
    EXPECT_EQ(ds.changeCount(), 0) << "applied at once";
    EXPECT_EQ(Texto(0, 2), "SIM");
    EXPECT_EQ(CoresDe(*form->DbGradeMensagem, 1, "VISTO").fundo, CoresFlag::Verde);
    EXPECT_FALSE(form->ImagemVisto->isHidden());
    EXPECT_EQ(form->DBText1->text(), "20/03/2026");
    EXPECT_EQ(form->DBText2->text(), "14:30:15");

    EXPECT_FALSE(dm.Cds_Dados_MensagemNaoVista(1, 101, "2026"))
        << "every message answered: no more opening after login";
    // Reloads from the server and locates ID 2 to prove the answer was stored, not only shown.
    ASSERT_TRUE(dm.Cds_Dados_MensagemProf(1, 101, "2026"));
    ASSERT_TRUE(ds.locate("ID", {Value(2)}));
    EXPECT_EQ(ds.FieldByName("RESPOSTA").asString(), "Entregue na sexta");
    EXPECT_EQ(ds.FieldByName("DATARESPOSTA").asDateTime(), Day(2026, 3, 20));
    EXPECT_EQ(ds.FieldByName("HORARESPOSTA").asDateTime().msecs(), DateTime::fromTime(14, 30, 15).msecs());
    EXPECT_EQ(ds.FieldByName("VISTO").asInteger(), 1);
}

TEST_F(MensagemProf, ASaveThatFailsIsReportedAndTheAnswerStaysOpenAsTyped) {
    Abre();
    // Keeps the grid's VISTO text for the current record, to show it is unchanged after the failed
    // save.
    const QString visto = Texto(ds.recNo() - 1, 2);
    QTest::keyClick(form.get(), Qt::Key_F2);
    QTest::keyClicks(form->DbResposta, " e mais");
    const QString resposta = form->DbResposta->toPlainText();
    // Stopping the live server makes the save fail after the confirmation.
    live.stop();
    dialogs.answer({true});
    QTest::keyClick(form.get(), Qt::Key_F3);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[1].kind, DialogKind::Error);
    EXPECT_TRUE(dialogs.texts()[1].startsWith("Servidor desconectado")) << dialogs.texts()[1].toStdString();
    EXPECT_FALSE(Lendo()) << "still answering: F3 again or F5";
    EXPECT_EQ(form->DbResposta->toPlainText(), resposta);
    EXPECT_EQ(Texto(ds.recNo() - 1, 2), visto) << "not shown as answered";
    // F10 is refused while the answer is still open; only after F5 cancels does it close the form.
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_TRUE(form->isVisible()) << "the typed answer is not dropped by leaving";
    EXPECT_EQ(dialogs.texts().last(), "Atenção, Gravar ou Cancelar antes de Sair !!!...");
    QTest::keyClick(form.get(), Qt::Key_F5);
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MensagemProf, NoAnswerWhenTheQuestionIsDeclined) {
    Abre();
    QTest::keyClick(form.get(), Qt::Key_F2);
    QTest::keyClicks(form->DbResposta, " e mais");
    // Answering No to the confirmation leaves the answer open in Edit mode with nothing saved.
    dialogs.answer({false});
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    EXPECT_FALSE(Lendo());
}

TEST_F(MensagemProf, LeavingIsRefusedWhileAnsweringUntilCancelled) {
    Abre();
    QTest::keyClick(form.get(), Qt::Key_F2);
    QTest::keyClicks(form->DbResposta, " e mais");
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(dialogs.texts(), QStringList({"Atenção, Gravar ou Cancelar antes de Sair !!!..."}));
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible()) << "Esc leaves the same way";

    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_TRUE(Lendo());
    EXPECT_EQ(ds.state(), DataSetState::Browse);
    EXPECT_EQ(form->DbResposta->toPlainText(), "Ok") << "the typed text is dropped";
    EXPECT_EQ(ds.changeCount(), 0);
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_FALSE(form->isVisible());
}

} // namespace
} // namespace cadernal::testing

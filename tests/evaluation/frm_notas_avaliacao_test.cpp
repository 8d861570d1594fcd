/*
 * Drives the evaluation marks screen through its keys against a seeded school database, then
 * checks the rules behind its key refusals and red marks with no form at all. Escolhe picks a
 * class and subject through the Ctrl+T picker. Busca adds the bimester and F2 and counts the round
 * trips of that fetch. The other helpers find a roll number's row, double-click it or read the
 * colour the grid's drawers give it. Each test queues its answers first, presses a key, then
 * checks the dialogs, the stored rows and the refreshed sheet.
 */
#include "screen_fixture.h"
#include "tests/report/preview_capture.h"

#include "evaluation/frm_digitacao_avaliacao.h"
#include "evaluation/frm_notas_avaliacao.h"
#include "evaluation/frm_notas_avalicao_exclusao.h"
#include "tests/support/link_cutter.h"
#include "ui/data/db_grid.h"
#include "ui/data/grid_cell.h"
#include "ui/input_controls.h"
#include "ui/scripted_dialogs.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace cadernal::testing {
namespace {

struct OverviewScreen : EvaluationScreenTest {
    std::unique_ptr<TFrmNotasAvaliacao> form;

    void SetUp() override {
        SetUpWith({"evaluation_overview.sql"});
        form = std::make_unique<TFrmNotasAvaliacao>(dm, nullptr);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override {
        form.reset();
        EvaluationScreenTest::TearDown();
    }

    // Brings the form back after a modal window closed so later key clicks reach it, and asserts
    // that it became active.
    void Ativa() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Ctrl+T, then Enter on the subject's row of the picker.
    void Escolhe(int32_t turma, int32_t materia) {
        // This is registered before Ctrl+T because that key click blocks while the picker is
        // modal. Locating the pair in dm.Cds_MateriaProfessorA makes it the current record, which
        // Enter on DbGrade4 then picks.
        NoModal([this, turma, materia](QWidget* picker) {
            dm.Cds_MateriaProfessorA.locate("ID_TURMA;ID_MATERIA", {Value(turma), Value(materia)});
            QTest::keyClick(picker->findChild<DBGrid*>("DbGrade4"), Qt::Key_Return);
        });
        QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier);
        Ativa();
    }

    // Chooses the class and the bimester item and presses F2; answers the round trips of F2.
    uint64_t Busca(int32_t turma, int32_t materia, int item = 0) {
        Escolhe(turma, materia);
        form->ComboBIMESTRE->setCurrentIndex(item);
        return roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F2); });
    }

    // The sheet's row of a roll number, 0-based as the grid shows it.
    int Linha(const char* chamada) {
        DataSet& f = dm.Cds_DigitacaoNotaAvaliacao;
        EXPECT_TRUE(f.locate("CHAMADA", {Value(std::string(chamada))})) << chamada;
        // recNo is 1-based and the grid is 0-based, so roll 01 on the first record is row 0.
        return f.recNo() - 1;
    }

    void DuploClique(int row) {
        QWidget* viewport = form->Chamada->viewport();
        // Both the click and the double click land on the centre of the row's column 1, on the
        // viewport that receives the grid's mouse events.
        const QRect cell = form->Chamada->visualRect(form->Chamada->model()->index(row, 1));
        QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell.center());
    }

    // The text colour the grid gives a cell of the sheet.
    QColor CorDoTexto(const char* chamada, const char* campo) {
        DataSet& f = dm.Cds_DigitacaoNotaAvaliacao;
        // Converts back to the 1-based record. As in Cor, the drawers run over a black start, so
        // black means no drawer recoloured the cell.
        const int recNo = Linha(chamada) + 1;
        GridCell cell{f, recNo, f.FieldByName(campo), 0};
        QStyleOptionViewItem option;
        option.palette.setColor(QPalette::Text, Qt::black);
        for (const CellDrawer& d : form->Chamada->cellDrawers())
            d(option, cell);
        return option.palette.color(QPalette::Text);
    }
};

TEST_F(OverviewScreen, FetchesInOneReadAndShowsPointsStatesTitlesAndRedMarks) {
    Escolhe(kQuebrada, kGeografia);
    EXPECT_EQ(form->EditIDTURMA->text(), "32");
    ASSERT_EQ(form->ComboBIMESTRE->count(), 4);
    EXPECT_EQ(form->ComboBIMESTRE->itemText(0), "1º Bimestre");
    EXPECT_EQ(form->LblTIPONOTA->text(), "PONTO");
    EXPECT_EQ(form->EditPERCENTUAL->text(), "60.00%");
    EXPECT_TRUE(form->ComboBIMESTRE->hasFocus());

    form->ComboBIMESTRE->setCurrentIndex(0);
    // The whole sheet costs one round trip, and a dialog naming roll 1 must be among those shown.
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F2); }), 1u);
    EXPECT_TRUE(Ultima().contains("Chamada \"1\" DUDA UM"))
        << "a broken roll is told, never walked forever" << dialogs.texts().join("|").toStdString();
    // The bimester is neither closed (Label13) nor launched (Label14), so digitation stays
    // released.
    EXPECT_EQ(form->EditTP->text(), "20.00") << "factor 2";
    EXPECT_EQ(form->EditPD->text(), "20.00");
    EXPECT_EQ(form->EditPF->text(), "0.00");
    EXPECT_EQ(form->Label13->text(), "NÃO");
    EXPECT_EQ(form->Label14->text(), "NÃO");
    EXPECT_EQ(form->aLiberadoDig, 1);
    EXPECT_EQ(form->Chamada->model()->headerData(3, Qt::Horizontal).toString(), "AV1");
    EXPECT_EQ(form->Chamada->model()->headerData(5, Qt::Horizontal).toString(), "AV2");
    // At 60 % of a maximum of 10 the pass mark is 6.0, so 5.9 turns red and 6.0 keeps the black
    // start.
    EXPECT_EQ(CorDoTexto("01", "PONTOS1"), QColor(Qt::red)) << "5.9 of 10 at 60 %";
    EXPECT_EQ(CorDoTexto("01", "PONTOS2"), QColor(Qt::black)) << "6.0 of 10 is the pass mark";
    EXPECT_EQ(CorDoTexto("02", "PONTOS2"), QColor(Qt::black)) << "4 of the 5 recorded";
    for (QLabel* extra : form->LblExtra)
        EXPECT_TRUE(extra->isHidden());

    // This is a second class with a new pick; the students in adaptation are fetched with the
    // rest.
    EXPECT_EQ(Busca(kPontos, kGeografia), 1u) << "two students in adaptation, still one read";
    // Indexes count from 0, so index 2 is the third evaluation, EX, whose SOMA3 of 0 shows it as
    // extra.
    EXPECT_FALSE(form->LblExtra[2]->isHidden()) << "EX has SOMA3 0";
    EXPECT_TRUE(form->LblExtra[0]->isHidden());
    EXPECT_TRUE(form->LblExtra[3]->isHidden()) << "an empty sum flag is no extra";
    // Ctrl+A shows the distribution panel, whose labels and edits are also indexed from 0: the
    // third name, the second value and the empty fourth.
    QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(form->PainelAvaliacoesdistribuida->isVisible());
    EXPECT_EQ(form->LblNota[2]->text(), "EX");
    EXPECT_EQ(form->EditNOTA[1]->text(), "6.00");
    EXPECT_EQ(form->EditNOTA[3]->text(), "");
    EXPECT_EQ(dialogs.unscripted(), 0);
}

TEST_F(OverviewScreen, KeysBeforeFetchingSayWhyAndF3OpensTheEntry) {
    const struct {
        Qt::Key key;
        const char* text;
    } casos[] = {{Qt::Key_F3, "Atenção, Clicar em [[ F2 - BUSCAR AS NOTAS ]] antes !!!..."},
                 {Qt::Key_F4, "Atenção, Clicar em [[ F2 - BUSCAR AS NOTAS ]] antes !!!..."},
                 {Qt::Key_F5, "Atenção, Clicar em [[ F2 - BUSCAR AS NOTAS ]] antes !!!..."},
                 {Qt::Key_F6, "Atenção, Clicar em [[ F2 - BUSCAR AS NOTAS ]] antes !!!..."},
                 {Qt::Key_F7, "Atenção, Clicar em [[ F2 - BUSCAR AS NOTAS ]] antes !!!..."},
                 {Qt::Key_F9, "Atenção, Clicar em [[ F2 - BUSCAR AS NOTAS ]] antes !!!..."}};
    // Each key pressed before any fetch must leave the same warning as the last dialog.
    for (const auto& c : casos) {
        QTest::keyClick(form.get(), c.key);
        EXPECT_EQ(Ultima(), c.text) << c.key;
    }
    // This sheet is already delivered in the first bimester, so F3 still refuses after the fetch.
    Busca(kPontos, kGeografia);
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_EQ(Ultima(), "Atenção, Nota já Lançado no Canhoto !!!...") << "delivered in the 1st bimester";
    Busca(kQuebrada, kGeografia);
    QString entrada;
    // QuandoPronta waits for an entry window whose bimester combo has focus, records its title and
    // leaves it with F10, so the F3 below returns.
    QuandoPronta(
        [](QWidget* w) {
            auto* e = dynamic_cast<TFrmDigitacaoAvaliacao*>(w);
            return e && e->ComboBIMESTRE->hasFocus();
        },
        [&](QWidget* w) {
            entrada = w->windowTitle();
            QTest::keyClick(w, Qt::Key_F10);
        });
    // The entry makes its own read, then the sheet is fetched again once the entry has closed.
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F3); }), 2u)
        << "the entry's read, then the sheet again after it closed";
    EXPECT_EQ(entrada, "Digitação de Avaliação") << "F3 opens the marks entry";
    Ativa();
    // F9 previews the evaluation diary from what the sheet's read brought.
    size_t leituras = 1;
    // leituras starts at 1 so that the check for 0 fails if the capture never runs the key click.
    const QStringList diario = test::PaginasDaVisualizacao(
        [&] { leituras = roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F9); }); });
    Ativa();
    // The diary is built from what the sheet's fetch brought, on a single page naming the class,
    // the subject and the students.
    EXPECT_EQ(leituras, 0u);
    ASSERT_EQ(diario.size(), 1);
    for (const char* texto : {"32 - 7G", "5-GEOGRAFIA", "BIA GE", "CACA GE", "DIÁRIO PARA CONFERÊNCIA"})
        EXPECT_TRUE(diario[0].contains(QString::fromUtf8(texto))) << texto;
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(OverviewScreen, TheClassBoxOpensThePickerAndEnteringItEmptiesTheSheet) {
    // The picker is left through its exit button without a choice, so Enter in the class box ends
    // in the not-found warning.
    NoModal([](QWidget* picker) { picker->findChild<QPushButton*>("BotaoSair")->click(); });
    form->EditIDTURMA->setFocus();
    QTest::keyClick(form->EditIDTURMA, Qt::Key_Return);
    Ativa();
    EXPECT_EQ(Ultima(), "Atenção, Turma não Encontrada !!!...") << "left without a class";

    Busca(kConceitos, kArte);
    ASSERT_TRUE(dm.Cds_DigitacaoNotaAvaliacao.active());
    EXPECT_EQ(form->LblTIPONOTA->text(), "CONCEITO");
    // Focusing the class box with the mouse clears it and closes the fetched sheet. With no class,
    // F2 sends nothing and F4 asks for a fetch again.
    form->EditIDTURMA->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(form->EditIDTURMA->text().isEmpty());
    EXPECT_FALSE(dm.Cds_DigitacaoNotaAvaliacao.active());
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F2); }), 0u) << "no class in the box";
    QTest::keyClick(form.get(), Qt::Key_F4);
    EXPECT_EQ(Ultima(), "Atenção, Clicar em [[ F2 - BUSCAR AS NOTAS ]] antes !!!...");
}

TEST_F(OverviewScreen, F7ClosesTheEntryAndAStudentWithFifteenOfTwentyStaysOpen) {
    Busca(kQuebrada, kGeografia);
    dialogs.answer({true});
    EXPECT_LE(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F7); }), 2u);
    EXPECT_EQ(Ultima(), "Atenção, Confirma o fechamento do Bimestre ou Etapa ?");
    // Distribution 3101 and evaluation record 3101 are closed, while 3102 at 10 + 5 of 20 stays
    // open. The sheet's row for roll 01 shows the closed flag.
    EXPECT_EQ(Conta("SELECT FECHADO FROM avaliacao_distribuida WHERE ID = 3101"), 1);
    EXPECT_EQ(Conta("SELECT FECHADO FROM notas_avaliacao WHERE ID = 3101"), 1);
    EXPECT_EQ(Conta("SELECT FECHADO FROM notas_avaliacao WHERE ID = 3102"), 0) << "10 + 5 of 20";
    EXPECT_EQ(form->Label13->text(), "SIM");
    EXPECT_EQ(dm.Cds_DigitacaoNotaAvaliacao.locate("CHAMADA", {Value(std::string("01"))}), true);
    EXPECT_EQ(dm.Cds_DigitacaoNotaAvaliacao.FieldByName("FECHADO").asInteger(), 1) << "the grid shows it";
}

TEST_F(OverviewScreen, F7RefusesAnEmptyOrUnfinishedDistribution) {
    const struct {
        const char* name;
        const char* sql;
        const char* aviso;
    } casos[] = {
        {"points left", "", "Atenção, ainda há pontos a distribuir"},
        {"no points set", "UPDATE aulas SET PONTOS2 = NULL WHERE ID = 3001;", "Nota a Distribuir em BRANCO"},
    };
    // The cases run in sequence on the same database, each fetching bimester item 1 again after
    // its change. Record 3104 must keep FECHADO 1 whichever refusal comes.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        live.school().execute(c.sql);
        Busca(kPontos, kGeografia, 1);
        QTest::keyClick(form.get(), Qt::Key_F7);
        EXPECT_TRUE(Ultima().contains(c.aviso)) << Ultima().toStdString();
        EXPECT_EQ(Conta("SELECT FECHADO FROM notas_avaliacao WHERE ID = 3104"), 1) << "untouched";
    }
    // Both refusals come before any confirmation is asked.
    EXPECT_EQ(dialogs.unscripted(), 0) << "nothing asked";
}

TEST_F(OverviewScreen, ALockedBimesterRefusesClosingAndReleasing) {
    // Item 1 is a bimester that Label14 shows as launched.
    Busca(kQuebrada, kGeografia, 1);
    ASSERT_EQ(form->Label14->text(), "SIM");
    // A double click on a student, F6 and F7 each add exactly one dialog with the same refusal,
    // and the distribution stays launched.
    DuploClique(Linha("01"));
    EXPECT_EQ(Ultima(), "Atenção, Bimestre já Travado ou não Tem Avaliação Lançada !!!...");
    for (Qt::Key key : {Qt::Key_F6, Qt::Key_F7}) {
        const int antes = dialogs.shown().size();
        QTest::keyClick(form.get(), key);
        ASSERT_EQ(dialogs.shown().size(), antes + 1);
        EXPECT_EQ(Ultima(), "Atenção, Bimestre já Travado ou não Tem Avaliação Lançada !!!...");
    }
    EXPECT_EQ(dialogs.unscripted(), 0) << "nothing asked";
    EXPECT_EQ(Conta("SELECT LANCADO FROM avaliacao_distribuida WHERE ID = 3102"), 1);
}

TEST_F(OverviewScreen, F6ReleasesTheBimesterInOneActionUndoingOnlyWhatTheMarksMade) {
    // Marks the distribution and every record of class 30 as launched so that the fetched bimester
    // shows as launched before F6.
    live.school().execute("UPDATE avaliacao_distribuida SET LANCADO = 1 WHERE ID = 3001;"
                          "UPDATE notas_avaliacao SET LANCADO = 1 WHERE ID_TURMA = 30;");
    Busca(kPontos, kGeografia);
    ASSERT_EQ(form->Label14->text(), "SIM");
    dialogs.answer({true});
    EXPECT_LE(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F6); }), 2u);
    EXPECT_EQ(Ultima(), "Confirma a Exclusão do Fechamento ? ");
    // The bimester rows of rolls 01 and 14 go, while final-result rows 3103 and 3104 and one
    // absence row stay. The delivery, launch and attendance flags of bimester 1 all return to 0.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas WHERE ID IN (3101, 3102)"), 0) << "01 and 14 have marks";
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas WHERE ID IN (3103, 3104)"), 2)
        << "the final result; 08 has none";
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM nota_faltas WHERE ID_TURMA = 30"), 1);
    EXPECT_EQ(Conta("SELECT BIMESTRE1 FROM entregue WHERE ID = 3101"), 0);
    EXPECT_EQ(Conta("SELECT LANCADO FROM avaliacao_distribuida WHERE ID = 3001"), 0);
    EXPECT_EQ(Conta("SELECT SUM(LANCADO) FROM notas_avaliacao WHERE ID_TURMA = 30 AND BIMESTRE = '1'"), 0);
    EXPECT_EQ(Conta("SELECT SUM(LANCADO) FROM presenca WHERE ID_TURMA = 30 AND BIMESTRE = '1'"), 0);
    EXPECT_EQ(form->Label14->text(), "NÃO");
    EXPECT_EQ(form->aLiberadoDig, 1);
}

TEST_F(OverviewScreen, ADoubleClickReleasesThatStudentAlone) {
    Busca(kPontos, kGeografia);
    // Roll 04 is vacant, so its double click shows no dialog at all.
    DuploClique(Linha("04"));
    EXPECT_EQ(dialogs.shown().size(), 0) << "a vacant roll number has nobody to release";
    const int linha = Linha("14");
    // There are two answers for the two double clicks on roll 14: No, which keeps the class's four
    // rows, then Yes.
    dialogs.answer({false, true});
    DuploClique(linha);
    EXPECT_EQ(Ultima(), "Confirma a Exclusão do Fechamento do(a) Aluno(a) ? ");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas WHERE ID_TURMA = 30"), 4) << "No stores nothing";
    DuploClique(linha);
    // Only student 414 loses rows and launched attendance; student 401's absence row and another
    // student's lesson keep theirs. The sheet stays on 414 and shows the student unlaunched.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas WHERE ID_ALUNO = 414"), 0)
        << "the bimester and the final result";
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas WHERE ID IN (3101, 3104)"), 2);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM nota_faltas WHERE ID_ALUNO = 414"), 0);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM nota_faltas WHERE ID_ALUNO = 401"), 1);
    EXPECT_EQ(Conta("SELECT SUM(LANCADO) FROM presenca WHERE ID_ALUNO = 414"), 0);
    EXPECT_EQ(Conta("SELECT LANCADO FROM presenca WHERE ID = 3102"), 1) << "another student's lesson";
    EXPECT_EQ(Conta("SELECT LANCADO FROM notas_avaliacao WHERE ID = 3014"), 0);
    EXPECT_EQ(Conta("SELECT BIMESTRE1 FROM entregue WHERE ID = 3101"), 0);
    EXPECT_EQ(dm.Cds_DigitacaoNotaAvaliacao.recNo(), linha + 1) << "the grid stays on the student";
    EXPECT_EQ(dm.Cds_DigitacaoNotaAvaliacao.FieldByName("LANCADO").asInteger(), 0);
}

TEST_F(OverviewScreen, AFailedClosingStoresNothingAndSaysSo) {
    Busca(kQuebrada, kGeografia);
    // The trigger aborts the update of one evaluation record in the middle of the closing.
    live.school().execute("CREATE TRIGGER falha BEFORE UPDATE ON notas_avaliacao WHEN NEW.ID = 3101 "
                          "BEGIN SELECT RAISE(ABORT, 'falha no disco'); END;");
    dialogs.answer({true});
    QTest::keyClick(form.get(), Qt::Key_F7);
    // The error dialog says nothing was stored, and the distribution stays open as well. The sheet
    // is closed so that the next F2 reads the server again.
    EXPECT_EQ(dialogs.shown().back().kind, DialogKind::Error);
    EXPECT_TRUE(Ultima().contains("nada foi gravado")) << Ultima().toStdString();
    EXPECT_EQ(Conta("SELECT FECHADO FROM avaliacao_distribuida WHERE ID = 3101"), 0) << "all or nothing";
    EXPECT_EQ(Conta("SELECT FECHADO FROM notas_avaliacao WHERE ID = 3101"), 0);
    EXPECT_FALSE(dm.Cds_DigitacaoNotaAvaliacao.active()) << "F2 shows what the server holds";

    // With the trigger gone, a fresh F2 and a confirmed F7 close the distribution.
    live.school().execute("DROP TRIGGER falha;");
    QTest::keyClick(form.get(), Qt::Key_F2);
    dialogs.answer({true});
    QTest::keyClick(form.get(), Qt::Key_F7);
    EXPECT_EQ(Conta("SELECT FECHADO FROM avaliacao_distribuida WHERE ID = 3101"), 1);
}

TEST_F(OverviewScreen, AReleaseWhoseAnswerIsLostIsStoredOnce) {
    live.school().execute("UPDATE avaliacao_distribuida SET LANCADO = 1 WHERE ID = 3001;");
    // As the login does after the password check: a lost link resumes it.
    LinkCutter cutter{live.port()};
    // The connection goes through the cutter, and the fetch runs before any cut is armed.
    AtravesDe(cutter);
    Busca(kPontos, kGeografia);
    // The next write is cut after the server has replied, so the release is applied but its answer
    // is lost and the link has to be resumed.
    cutter.cutNextWrites(CutPoint::AfterReply);
    dialogs.answer({true});
    QTest::keyClick(form.get(), Qt::Key_F6);
    // One cut happened, and the last dialog is still the confirmation question, so no error was
    // shown. The release is stored once, with a single delivery record for the class.
    EXPECT_EQ(cutter.cuts(), 1);
    EXPECT_EQ(dialogs.shown().back().kind, DialogKind::Question) << Ultima().toStdString();
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas WHERE ID_TURMA = 30"), 2);
    EXPECT_EQ(Conta("SELECT LANCADO FROM avaliacao_distribuida WHERE ID = 3001"), 0);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM entregue WHERE ID_TURMA = 30"), 1) << "no second delivery record";
    EXPECT_EQ(form->Label14->text(), "NÃO");
}

TEST_F(OverviewScreen, F5DeletesTheBimesterAfterTheQuestion) {
    Busca(kConceitos, kArte);
    // There are two answers for two presses of F5: No keeps the class's five records, then Yes
    // deletes them and the distribution.
    dialogs.answer({false, true});
    QTest::keyClick(form.get(), Qt::Key_F5);
    EXPECT_EQ(Ultima(),
              "Atenção, Confirma a Exclusão da Avaliação da Matéria\ndo [[ 1º Bimestre ]] Bimestre ( Sim / "
              "Não ) ?");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas_avaliacao WHERE ID_TURMA = 31"), 5) << "No keeps them";
    EXPECT_LE(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F5); }), 2u);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas_avaliacao WHERE ID_TURMA = 31"), 0);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM avaliacao_distribuida WHERE ID_TURMA = 31"), 0);
    EXPECT_EQ(form->Chamada->model()->rowCount(), 5) << "the sheet again, without marks";
}

TEST_F(OverviewScreen, F4ClearsTheThirdEvaluationInEveryRecordAfterNamingIt) {
    Busca(kPontos, kGeografia);
    uint64_t idas = 0;
    // The exclusion dialog is modal, so its checks run inside it. With nothing chosen the button
    // stays disabled and F5 stays silent. A ninth evaluation is refused, and index 2 names the
    // third evaluation, EX, in the question, which costs one round trip.
    NoModal([&](QWidget* w) {
        auto* exclusao = static_cast<TFrmNotasAvalicaoExclusao*>(w);
        EXPECT_FALSE(exclusao->BotaoExcluir->isEnabled()) << "nothing chosen";
        QTest::keyClick(exclusao, Qt::Key_F5);
        EXPECT_EQ(dialogs.shown().size(), 0) << "an empty box deletes nothing";
        exclusao->ComboAVALIACAO->setEditText("9ª Avaliação");
        QTest::keyClick(exclusao, Qt::Key_F5);
        EXPECT_EQ(Ultima(), "Atenção, Avaliação inválida: escolha da 1ª à 8ª Avaliação !!!...");
        exclusao->ComboAVALIACAO->setCurrentIndex(2);
        dialogs.answer({true});
        idas = roundTripsOf([&] { QTest::keyClick(exclusao, Qt::Key_F5); });
        EXPECT_EQ(Ultima(),
                  "Atenção, Confirma a Exclusão da 3ª Avaliação ( EX ) de todos os alunos ( Sim / Não ) ?");
        QTest::keyClick(exclusao, Qt::Key_F10);
    });
    QTest::keyClick(form.get(), Qt::Key_F4);
    EXPECT_EQ(idas, 1u);
    // The third evaluation's value, points and closed flag are cleared in every record of class 30
    // bimester 1, and the second evaluation stays. The distribution keeps the name EX and SOMA3 0
    // but loses the value and the closed flag.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas_avaliacao WHERE ID_TURMA = 30 AND BIMESTRE = '1' AND "
                    "(AVALIACAO3 IS NOT NULL OR PONTOS3 IS NOT NULL OR FECHADO <> 0)"),
              0);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM notas_avaliacao WHERE ID = 3014 AND AVALIACAO2 = 6"), 1)
        << "the others stay";
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM avaliacao_distribuida WHERE ID = 3001 AND AVALIACAO3 IS NULL AND "
                    "NOMECLATURAAV3 = 'EX' AND SOMA3 = 0 AND FECHADO = 0"),
              1);
    // The sheet is fetched again, and the sum flag keeps the extra label shown.
    EXPECT_TRUE(dm.Cds_DigitacaoNotaAvaliacao.active()) << "the sheet fetched again";
    EXPECT_FALSE(form->LblExtra[2]->isHidden()) << "the sum flag stays";
}

TEST_F(OverviewScreen, F4LeavesASubjectWithoutDistributionUntouched) {
    Busca(kPontos, kGeografia, 1);
    NoModal([&](QWidget* w) {
        auto* exclusao = static_cast<TFrmNotasAvalicaoExclusao*>(w);
        // Index 0 is the first evaluation, but bimester item 1 has nothing distributed, so the
        // dialog warns without asking. Record 3104 keeps its marks and its closed flag.
        exclusao->ComboAVALIACAO->setCurrentIndex(0);
        QTest::keyClick(exclusao, Qt::Key_F5);
        EXPECT_EQ(Ultima(), "Atenção, nenhuma avaliação distribuída neste bimestre !!!...");
        QTest::keyClick(exclusao, Qt::Key_F10);
    });
    QTest::keyClick(form.get(), Qt::Key_F4);
    EXPECT_EQ(
        Conta("SELECT COUNT(*) FROM notas_avaliacao WHERE ID = 3104 AND AVALIACAO1 = 5 AND FECHADO = 1"), 1);
    EXPECT_EQ(dialogs.unscripted(), 0) << "nothing asked";
}

TEST(NotasAvaliacaoRules, TheChecksOfF3F4AndF5InTheirOrder) {
    using T = TeclaAvaliacao;
    // In this sheet every key proceeds. com copies it and changes one field, so each case turns on
    // a single check.
    const EstadoDaFolha pronta{true, false, "P", true, false};
    auto com = [&](auto muda) {
        EstadoDaFolha e = pronta;
        muda(e);
        return e;
    };
    const struct {
        const char* name;
        T tecla;
        EstadoDaFolha estado;
        bool segue;
        std::string aviso;
    } casos[] = {
        {"F3 before F2", T::Lancamento, com([](auto& e) { e.aberta = false; }), false,
         AvisoAvaliacao::BuscarAntes},
        {"F3 attendance only", T::Lancamento, com([](auto& e) { e.poncon = ""; }), false,
         AvisoAvaliacao::BuscarAntes},
        {"F3 empty sheet", T::Lancamento, com([](auto& e) { e.vazia = true; }), false, ""},
        {"F3 launched", T::Lancamento, com([](auto& e) { e.liberadoDig = false; }), false,
         AvisoAvaliacao::JaLancado},
        {"F3 delivered", T::Lancamento, com([](auto& e) { e.lancadoNoCanhoto = true; }), false,
         AvisoAvaliacao::JaLancado},
        {"F3", T::Lancamento, pronta, true, ""},
        {"F4 before F2", T::Exclusao, com([](auto& e) { e.aberta = false; }), false,
         AvisoAvaliacao::BuscarAntes},
        {"F4 attendance only", T::Exclusao, com([](auto& e) { e.poncon = ""; }), false,
         AvisoAvaliacao::SomenteFrequencia},
        {"F5 attendance only", T::ExclusaoMateria, com([](auto& e) { e.poncon = ""; }), false,
         AvisoAvaliacao::MateriaFrequencia},
        {"F4 empty sheet", T::Exclusao, com([](auto& e) { e.vazia = true; }), false,
         AvisoAvaliacao::NaoPodeExcluir},
        {"F5 launched", T::ExclusaoMateria, com([](auto& e) { e.liberadoDig = false; }), false,
         AvisoAvaliacao::NaoPodeExcluir},
        {"F5", T::ExclusaoMateria, com([](auto& e) { e.poncon = "C"; }), true, ""},
    };
    // F3 on an empty sheet refuses with an empty warning, while F4 warns. In the attendance-only
    // case F3 gets the fetch warning but F4 and F5 get their own. A poncon of C still lets F5
    // proceed.
    for (const auto& c : casos) {
        const Recusa r = ChecaTecla(c.tecla, c.estado);
        EXPECT_EQ(r.segue, c.segue) << c.name;
        EXPECT_EQ(r.aviso, c.aviso) << c.name;
    }
}

TEST(NotasAvaliacaoRules, BimesterListsEvaluationsAndRedMarks) {
    EXPECT_EQ(ListaBimestresAvaliacao(3),
              (std::vector<std::string>{"1º Trimestre", "2º Trimestre", "3º Trimestre"}));
    // A 0-based index maps to its code, so index 2 gives "3" and a negative index gives an empty
    // code.
    EXPECT_EQ(CodigoBimestre(2), "3");
    EXPECT_EQ(CodigoBimestre(-1), "");
    // The evaluation number comes from the number in the name; a name with none gives nullopt.
    EXPECT_EQ(AvaliacaoEscolhida("8ª Avaliação"), 8);
    EXPECT_EQ(AvaliacaoEscolhida("Avaliação"), std::nullopt);
    CoresDasNotas cores;
    cores.percentual = Currency::parse("60");
    // The pass mark is 60 % of the maximum, 6.0 of 10, so 5.9 is red and 6.0 is not. Missing
    // points or a missing maximum are not red.
    const struct {
        Value pontos, maximo;
        bool vermelho;
    } casos[] = {{Value(5.9), Value(10.0), true},
                 {Value(6.0), Value(10.0), false},
                 {Value(), Value(10.0), false},
                 {Value(0.0), Value(), false}};
    for (const auto& c : casos)
        EXPECT_EQ(PontosVermelhos(cores, c.pontos, c.maximo), c.vermelho) << c.pontos.asString();
}

} // namespace
} // namespace cadernal::testing

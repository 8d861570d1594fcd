/*
 * Drives the attendance typing screen and the content screen by keystrokes and mouse clicks
 * against a live school database, then checks the messages they show, the state of their widgets
 * and the rows the server stores. AttendanceScreen builds the form on the data module and shows
 * it; its helpers pick a class through the picker, choose a period, type a date and lesson and
 * open them with F2, after which tests mark presences, save with F3, copy with F8, print with
 * Ctrl+F3 or Ctrl+F4 and export with Ctrl+S. A class, then a period, must be chosen before a
 * lesson opens, and the handler for a modal window is queued before the key that opens it.
 * AttendanceOffline adds a journal file in a temporary folder, so saves made after the server
 * stops are kept as pending entries that JournalSender sends later.
 */
#include "attendance_fixture.h"
#include "tests/ui/modal_steps.h"

#include "attendance/frm_conteudo.h"
#include "attendance/frm_digitacao_presenca.h"
#include "classroom/class_header.h"
#include "classroom/sheet_csv.h"
#include "journal/journal.h"
#include "journal/journal_sender.h"
#include "tests/report/preview_capture.h"
#include "tests/support/own_settings.h"
#include "tests/support/temp_path.h"
#include "ui/data/db_grid.h"
#include "ui/input_controls.h"
#include "ui/scripted_dialogs.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>

namespace cadernal::testing {
namespace {

// Closes the lessons list with Enter on its grid, leaving it where it opened.
void FechaLancados() {
    // Queued before the key that opens the list; the handler gets the list's window and presses
    // Enter on its "DbGrade" grid.
    NoModal([](QWidget* w) { QTest::keyClick(w->findChild<DBGrid*>("DbGrade"), Qt::Key_Return); });
}

// Every test starts with the typing screen shown and active, on the fixture's fixed day.
struct AttendanceScreen : AttendanceTest {
    // Each message box the screens show is recorded in dialogs.shown(); answer() scripts the
    // replies to the next questions, as before each F3 or F8 confirmation, and unscripted() counts
    // questions that had no scripted reply.
    ScriptedDialogs dialogs;
    // Held by pointer so TearDown can destroy the screen before the base fixture's TearDown runs
    // on the data module it was built on.
    std::unique_ptr<TFrmDigitacaoPresenca> form;

    void SetUp() override {
        AttendanceTest::SetUp();
        // No parent widget, so the form is a top-level window; the wait matters because the key
        // clicks of the tests go to the active window.
        form = std::make_unique<TFrmDigitacaoPresenca>(dm, nullptr);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override {
        form.reset();
        AttendanceTest::TearDown();
    }

    // Ctrl+T, then Enter on the subject's row of the picker.
    void chooseClass(int32_t turma, int32_t materia) {
        // locate moves dm.Cds_MateriaProfessorP to the row of that class and subject, so the Enter
        // on the picker's grid picks that row.
        NoModal([this, turma, materia](QWidget* picker) {
            dm.Cds_MateriaProfessorP.locate("ID_TURMA;ID_MATERIA", {Value(turma), Value(materia)});
            QTest::keyClick(picker->findChild<DBGrid*>("DbGrade"), Qt::Key_Return);
        });
        // The handler above is already queued when Ctrl+T opens the picker.
        QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier);
        Ativa();
    }

    // The screen active again once a modal dialog it opened has closed.
    void Ativa() {
        // After a modal window closes the form may not be active again, and the next key click on
        // it would go elsewhere.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Presses Ctrl+key, saves the report its preview shows as a PDF and closes the preview;
    // answers the PDF's pages, empty when no preview opened.
    QStringList ImprimePeloAtalho(Qt::Key key) {
        // The preview is captured while the Ctrl+key press runs; the form is made active only
        // afterwards, ready for the next key.
        const QStringList paginas =
            test::PaginasDaVisualizacao([&] { QTest::keyClick(form.get(), key, Qt::ControlModifier); });
        Ativa();
        return paginas;
    }

    // Chooses the period item and leaves the list with Tab (the lessons list, when
    // the period has lessons, is closed as it opened).
    void EscolhePeriodo(const QString& item, bool temAulas = true) {
        // The period combo sits on the shared class header, not on the form itself.
        TComboBox* combo = form->Cabecalho->ComboBIMESTRE;
        combo->setFocus();
        // findText gives -1 for an unknown item, and index -1 leaves the combo with nothing
        // chosen.
        combo->setCurrentIndex(combo->findText(item));
        // Pass false for a period with no lessons, such as the 1st bimester of class 21 or a
        // semester, where no list opens to be closed.
        if (temAulas)
            FechaLancados();
        // Tab moves focus off the combo; the list handler is queued before it.
        QTest::keyClick(combo, Qt::Key_Tab);
        Ativa();
    }

    // Types into an edit and leaves it with Tab; the tests check the date message right after, so
    // the edit's checks run when it is left.
    void Digita(TEdit* edit, const char* text) {
        edit->setFocus();
        // A cleared date edit reads "//", so it has an input mask; the cursor goes back to the
        // start so the digits fill it from the first place, e.g. "17042026" becomes 17/04/2026.
        edit->clear();
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    // Types the lesson and presses F2.
    void Abre(const char* data, const char* aula) {
        Digita(form->EditDATAAULA, data);
        form->ComboGERMINADA->setFocus();
        // Selecting the lesson text first makes the typed number replace the previous one, e.g.
        // "5" after an earlier "1".
        form->ComboGERMINADA->lineEdit()->selectAll();
        QTest::keyClicks(form->ComboGERMINADA, aula);
        // F2 goes to the form, not the combo, as the screen's key for opening the lesson.
        QTest::keyClick(form.get(), Qt::Key_F2);
    }

    // The content of a lesson day of class 20 on its own screen, opened by F3 for typing.
    static void AbreConteudo(TFrmConteudo& conteudo, DateTime dia) {
        // The class, period and date are set before show, so the screen opens on that lesson day.
        conteudo.aIDTURMA = 20;
        conteudo.aBIMESTRE = "1";
        conteudo.aDATAAULA = dia;
        conteudo.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&conteudo));
        // F3 starts typing on the content screen; the focus on the memo shows that it did. The
        // assertions here are fatal, so callers wrap this in ASSERT_NO_FATAL_FAILURE.
        QTest::keyClick(&conteudo, Qt::Key_F3);
        ASSERT_TRUE(conteudo.MemoConteudo->hasFocus());
    }

    // The content of 04/03: " e sistemas" typed after the stored "Tecidos".
    void EscreveConteudo(TFrmConteudo& conteudo) {
        ASSERT_NO_FATAL_FAILURE(AbreConteudo(conteudo, Day(2026, 3, 4)));
        // The cursor goes to the end so the words append to the stored text, giving "Tecidos e
        // sistemas".
        conteudo.MemoConteudo->moveCursor(QTextCursor::End);
        QTest::keyClicks(conteudo.MemoConteudo, " e sistemas");
    }

    // Column 5 of the sheet holds the mark as shown: ".", "F" or "FJ".
    QString Presente(int row) { return form->Chamada->model()->index(row, 5).data().toString(); }

    void DuploClique(int row) {
        QWidget* viewport = form->Chamada->viewport();
        // Both clicks land in the middle of the row's cell in column 2.
        const QRect cell = form->Chamada->visualRect(form->Chamada->model()->index(row, 2));
        // The single click makes the row current; the double click then steps its mark.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell.center());
    }

    int64_t Presencas(const std::string& where) {
        // DATAAULA is matched by its date prefix with LIKE, so any time part still counts; pass "1
        // = 1" to count every presence of that day.
        return Conta(
            "SELECT COUNT(*) FROM presenca WHERE ID_TURMA = 20 AND DATAAULA LIKE '2026-03-16%' AND " + where);
    }
};

// A class of thirty marked by double clicks and by keys, saved with F3 and copied to the next
// lesson with F8.
TEST_F(AttendanceScreen, MarkSaveAndCopyAClassOfThirtyByKeysAndDoubleClicks) {
    chooseClass(20, 3);
    EXPECT_EQ(form->Cabecalho->EditIDTURMA->text(), "20");
    EXPECT_EQ(form->Cabecalho->ComboBIMESTRE->count(), 4);
    EscolhePeriodo("1º BIMESTRE");
    EXPECT_EQ(form->Cabecalho->LblPeridoBimestre->text(), "[[ 02/02/2026 até 17/04/2026 ]]");
    Abre("16/03/2026", "1");
    ASSERT_FALSE(form->PainelDados->isEnabled()) << dialogs.texts().join("|").toStdString();
    ASSERT_EQ(form->Chamada->model()->rowCount(), 30);
    EXPECT_TRUE(form->ActConfirmar->isEnabled());
    EXPECT_FALSE(form->ActCopiarDia->isEnabled());
    EXPECT_EQ(form->EditAULASPREVISTA->text(), "20");

    // Each double click steps the mark: "." to "F", "F" to "FJ", "FJ" back to ".", so three clicks
    // on row 2 return it to ".".
    DuploClique(2);
    EXPECT_EQ(Presente(2), "F");
    DuploClique(2);
    DuploClique(2);
    EXPECT_EQ(Presente(2), ".") << "., F, FJ and back to .";
    DuploClique(6);
    EXPECT_EQ(Presente(6), ".") << "the relocated student's gap row is never marked";
    DuploClique(3);
    // Each key sets the current row's mark and moves down: F on row 3 (already "F"), J on row 4,
    // the period key on row 5.
    QTest::keyClick(form->Chamada, Qt::Key_F);
    QTest::keyClick(form->Chamada, Qt::Key_J);
    QTest::keyClick(form->Chamada, Qt::Key_Period);
    EXPECT_EQ(Presente(3), "F");
    EXPECT_EQ(Presente(4), "FJ");
    EXPECT_EQ(Presente(5), ".");
    EXPECT_TRUE(form->LblAtalhos->text().contains("[F] Falta"));

    dialogs.answer({true});
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_EQ(dialogs.shown().back().text, "Atenção, Confirma a Digitação ? ");
    // Two of the thirty rows store nothing, leaving 28; the one "F" is stored as PRESENTE 0 and
    // the one "FJ" as PRESENTE 2.
    EXPECT_EQ(Presencas("GERMINADA = 1"), 28);
    EXPECT_EQ(Presencas("PRESENTE = 0"), 1);
    EXPECT_EQ(Presencas("PRESENTE = 2"), 1);
    EXPECT_EQ(form->EditAULASDADAS->text(), "5");
    EXPECT_TRUE(form->PainelDados->isEnabled());
    EXPECT_TRUE(form->ActCopiarDia->isEnabled());
    EXPECT_TRUE(form->ActExcluir->isEnabled());

    dialogs.answer({true});
    QTest::keyClick(form.get(), Qt::Key_F8);
    EXPECT_EQ(dialogs.shown().back().text, "Atenção, Confirma a Cópia ? ");
    EXPECT_EQ(Presencas("GERMINADA = 2"), 28);
    // The copy goes to lesson 2 with the same marks, so the "FJ" of row 4 reappears under chamada
    // "05".
    EXPECT_EQ(Presencas("GERMINADA = 2 AND PRESENTE = 2 AND CHAMADA = '05'"), 1);
    EXPECT_TRUE(form->Cabecalho->EditIDTURMA->text().isEmpty()) << "back to choosing";
    EXPECT_EQ(dialogs.unscripted(), 0);
}

// Class 21 has a closed 1st bimester: its lesson opens and shows "SIM" in green, but marks and the
// writing keys do nothing.
TEST_F(AttendanceScreen, ALaunchedPeriodOpensButChangesNothing) {
    chooseClass(21, 4);
    EXPECT_EQ(form->Cabecalho->ComboBIMESTRE->count(), 6) << "semester closing";
    EscolhePeriodo("1º BIMESTRE", false);
    Abre("02/03/2026", "1");
    ASSERT_FALSE(form->PainelDados->isEnabled());
    EXPECT_EQ(form->DbTextLancado->text(), "SIM");
    EXPECT_TRUE(form->DbTextLancado->styleSheet().contains("rgb(0, 206, 0)"));
    DuploClique(0);
    EXPECT_EQ(Presente(0), ".");
    QTest::keyClick(form->Chamada, Qt::Key_F);
    EXPECT_EQ(Presente(0), ".");
    // F3, F5 and F8 must add no message, so the count is taken before them.
    const int antes = dialogs.shown().size();
    QTest::keyClick(form.get(), Qt::Key_F3);
    QTest::keyClick(form.get(), Qt::Key_F5);
    QTest::keyClick(form.get(), Qt::Key_F8);
    EXPECT_EQ(dialogs.shown().size(), antes) << "no question asked";
    // Only F7 says why, with the period-closed message.
    QTest::keyClick(form.get(), Qt::Key_F7);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().text, "Atenção, Bimestre já FECHADO !!!...");
    // F10 is refused while the lesson is open; F4 cancels the lesson and then F10 closes the
    // screen.
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_EQ(dialogs.shown().back().text,
              "Atenção, [[ Gravar ou CANCELAR ]] antes de sair do Formulário !!!...");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM presenca WHERE ID_TURMA = 21 AND BIMESTRE = '1'"), 0);
    QTest::keyClick(form.get(), Qt::Key_F4);
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_FALSE(form->isVisible());
}

// Print keys that have nothing to print or are not allowed refuse in their own way.
TEST_F(AttendanceScreen, PrintKeysKeepTheirRefusals) {
    chooseClass(21, 4);
    EscolhePeriodo("2º BIMESTRE");
    Abre("04/05/2026", "1");
    ASSERT_FALSE(form->PainelDados->isEnabled());
    // A period without content prints no legend, and says nothing.
    bool previewed = false;
    // Queued in case Ctrl+F4 opens a preview anyway; it then only records that and closes it with
    // Escape.
    NoModal([&](QWidget* w) {
        previewed = true;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    const int antes = dialogs.shown().size();
    QTest::keyClick(form.get(), Qt::Key_F4, Qt::ControlModifier);
    // Lets any window posted by the key press open before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(previewed);
    EXPECT_EQ(dialogs.shown().size(), antes);
    QTest::keyClick(form.get(), Qt::Key_F4);
    // After F4 cancels the lesson, Ctrl+F3 answers with exactly one message, asking to close the
    // launch first.
    QTest::keyClick(form.get(), Qt::Key_F3, Qt::ControlModifier);
    ASSERT_EQ(dialogs.shown().size(), antes + 1);
    EXPECT_EQ(dialogs.shown().back().text, "Atenção, Fechar o lançamento para Imprimir o Diário !!!...");
}

// Ctrl+F3 prints the diary of the open lesson's period while the lesson stays open.
TEST_F(AttendanceScreen, CtrlF3PreviewsTheDiaryOfTheOpenLessonsPeriod) {
    chooseClass(21, 4);
    EscolhePeriodo("2º BIMESTRE");
    Abre("04/05/2026", "1");
    ASSERT_FALSE(form->PainelDados->isEnabled()) << dialogs.texts().join("|").toStdString();
    const QStringList paginas = ImprimePeloAtalho(Qt::Key_F3);
    ASSERT_FALSE(paginas.isEmpty()) << "no preview";
    // Pages are joined with a form feed so each expected text is sought across the whole report.
    const QString texto = paginas.join("\f");
    // The 2nd bimester is open: the conference mark prints; 04 left on 02/06, 05 came after it.
    for (const char* esperado :
         {"PRESENÇA DA TURMA", "DIÁRIO PARA CONFERÊNCIA", "21 - 8B", "4-HISTÓRIA", "ANA PROFESSORA",
          "ALINE OITO", "Transf. em 02/06", "ENCERRADO EM: 10/07/2026"})
        EXPECT_TRUE(texto.contains(esperado)) << esperado;
    EXPECT_FALSE(texto.contains("EMILIO OITO"));
    // The lesson's own presences are back for its writes; the marks stay in the sheet.
    DataSet& p = dm.Cds_Presenca;
    // Printing loads the period's presences; afterwards Cds_Presenca must again hold only the open
    // lesson's date, with the sheet still on its first record.
    for (p.first(); !p.eof(); p.next())
        EXPECT_EQ(p.FieldByName("DATAAULA").asDateTime().date(), Day(2026, 5, 4));
    EXPECT_EQ(dm.Cds_DigitacaoPresenca.recNo(), 1);
    EXPECT_FALSE(form->PainelDados->isEnabled());
}

// Ctrl+F4 prints the period's content legend, with the counts the screen shows.
TEST_F(AttendanceScreen, CtrlF4PreviewsTheLegendOfTheOpenLessonsPeriod) {
    chooseClass(20, 3);
    EscolhePeriodo("1º BIMESTRE");
    Abre("16/03/2026", "1");
    ASSERT_FALSE(form->PainelDados->isEnabled()) << dialogs.texts().join("|").toStdString();
    const std::string previstas = form->EditAULASPREVISTA->text().toStdString();
    const std::string dadas = form->EditAULASDADAS->text().toStdString();
    QStringList paginas;
    // roundTripsOf counts the server round trips made during the call; the legend costs exactly
    // one.
    EXPECT_EQ(roundTripsOf([&] { paginas = ImprimePeloAtalho(Qt::Key_F4); }), 1u)
        << "the content's prepared fetch, once: the preview's save paints the pages laid out";
    ASSERT_FALSE(paginas.isEmpty()) << "no preview";
    const QString texto = paginas.join("\f").simplified();
    const std::vector<std::string> esperados{
        "Aulas Prevista: " + previstas, "Aulas Dadas: " + dadas,   "Bimestre: 1", "3-CIÊNCIAS",
        "DIÁRIO PARA CONFERÊNCIA",      "ENCERRADO EM: 24/04/2026"};
    for (const std::string& esperado : esperados)
        EXPECT_TRUE(texto.contains(QString::fromStdString(esperado))) << esperado;
    // Content lines come in date order: the 02/03 lesson before the 04/03 one.
    const qsizetype primeira = texto.indexOf("02/03/2026 Células");
    EXPECT_GE(primeira, 0);
    EXPECT_GT(texto.indexOf("04/03/2026 Tecidos"), primeira);
}

// Date checks follow the chosen period and the fixed day.
TEST_F(AttendanceScreen, DatesAndPeriodsAsTyped) {
    // With today fixed at 10/05/2026, 18/04 falls after the 1st bimester, 17/04 (a Friday) is its
    // last day, and 11/05 is after today.
    Clock::fix(Day(2026, 5, 10));
    chooseClass(21, 4);
    EscolhePeriodo("1º BIMESTRE", false);
    Digita(form->EditDATAAULA, "18042026");
    EXPECT_EQ(dialogs.shown().back().text, "Atenção, Data não esta dentro do período do Bimestre !!!...");
    EXPECT_EQ(form->EditDATAAULA->text(), "//") << "cleared";
    Digita(form->EditDATAAULA, "17042026");
    EXPECT_EQ(form->LblSemana->text(), "Sexta_Feira");
    EscolhePeriodo("2º BIMESTRE");
    Digita(form->EditDATAAULA, "11052026");
    EXPECT_EQ(dialogs.shown().back().text, "Atenção, Bloqueado por data maior que a data do dia !!!...");
    // A semester has no period dates, so 11/05/2026 (a Monday) passes.
    EscolhePeriodo("1º SEMESTRE", false);
    EXPECT_EQ(form->Cabecalho->LblPeridoBimestre->text(), "");
    Digita(form->EditDATAAULA, "11052026");
    EXPECT_EQ(form->LblSemana->text(), "Segunda-Feira") << "no date check for a semester";
}

// A save that fails part way stores no row and leaves the lesson open for another F3.
TEST_F(AttendanceScreen, AFailedSaveStoresNothingKeepsTheMarksAndF3AgainStoresThem) {
    chooseClass(20, 3);
    EscolhePeriodo("1º BIMESTRE");
    Abre("16/03/2026", "1");
    ASSERT_FALSE(form->PainelDados->isEnabled());
    // The trigger aborts only the insert of chamada "25", so rows before it would already be
    // written; finding zero rows afterwards shows the whole save was undone.
    live.school().execute("CREATE TRIGGER falha BEFORE INSERT ON presenca WHEN NEW.CHAMADA = '25' "
                          "BEGIN SELECT RAISE(ABORT, 'falha no disco'); END;");
    dialogs.answer({true});
    QTest::keyClick(form.get(), Qt::Key_F3);
    const QString aviso = dialogs.shown().back().text;
    EXPECT_TRUE(aviso.contains("NÃO foi gravada")) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains("Tecle F3 novamente"));
    EXPECT_FALSE(form->PainelDados->isEnabled()) << "the lesson stays open with its marks";
    EXPECT_TRUE(form->ActConfirmar->isEnabled());
    EXPECT_EQ(Presencas("1 = 1"), 0);

    // With the trigger gone the same open marks store all 28 rows.
    live.school().execute("DROP TRIGGER falha;");
    dialogs.answer({true});
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_EQ(Presencas("1 = 1"), 28);
    EXPECT_TRUE(form->PainelDados->isEnabled());
}

// F6 opens the content of the open lesson on its own modal screen; the handler, queued first, does
// all the work inside it.
TEST_F(AttendanceScreen, ContentOfTheOpenLessonThroughF6) {
    chooseClass(20, 3);
    EscolhePeriodo("1º BIMESTRE");
    Abre("04/03/2026", "1");
    ASSERT_FALSE(form->PainelDados->isEnabled());
    bool visto = false;
    NoModal([&](QWidget* w) {
        auto* conteudo = static_cast<TFrmConteudo*>(w);
        visto = true;
        EXPECT_EQ(conteudo->Cabecalho->ComboBIMESTRE->currentText(), "1º BIMESTRE");
        EXPECT_EQ(conteudo->MemoConteudo->toPlainText(), "Tecidos") << "on the handed date";
        // Cds_AgrupaPresenca1 holds three lesson days of class 20 in the 1st bimester.
        EXPECT_EQ(dm.Cds_AgrupaPresenca1.recordCount(), 3);
        // The second tab types the occurrence; F3 there puts focus on MemoOcorrencia, F10 is
        // refused until F4 saves.
        conteudo->PageControl1->setCurrentIndex(1);
        QTest::keyClick(conteudo, Qt::Key_F3);
        EXPECT_TRUE(conteudo->MemoOcorrencia->hasFocus());
        QTest::keyClicks(conteudo->MemoOcorrencia, "Exercicios 1 a 5");
        QTest::keyClick(conteudo, Qt::Key_F10);
        EXPECT_TRUE(conteudo->isVisible()) << "closing refused while writing";
        QTest::keyClick(conteudo, Qt::Key_F4);
        EXPECT_EQ(dm.Cds_AgrupaPresenca1.FieldByName("DATAAULA").asDateTime(), Day(2026, 3, 4));
        QTest::keyClick(conteudo, Qt::Key_F10);
    });
    QTest::keyClick(form.get(), Qt::Key_F6);
    EXPECT_TRUE(visto);
    // Row 1002 keeps its content "Tecidos" as loaded and gains the typed occurrence.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM conteudo WHERE ID = 1002 AND CONTEUDO = 'Tecidos' "
                    "AND OCORRENCIA = 'Exercicios 1 a 5'"),
              1)
        << "the first tab's text kept as loaded";
}

// Ctrl+T and F9 would drop the typed marks, so both are refused with the same message and the "F"
// of row 2 stays.
TEST_F(AttendanceScreen, KeysThatWouldDropTypedMarksAreRefusedWhileMarking) {
    chooseClass(20, 3);
    EscolhePeriodo("1º BIMESTRE");
    Abre("16/03/2026", "1");
    ASSERT_FALSE(form->PainelDados->isEnabled());
    DuploClique(2);
    const QKeyCombination teclas[] = {Qt::CTRL | Qt::Key_T, QKeyCombination(Qt::Key_F9)};
    for (const QKeyCombination tecla : teclas) {
        QTest::keyClick(form.get(), tecla.key(), tecla.keyboardModifiers());
        EXPECT_EQ(dialogs.shown().back().text,
                  "Atenção, [[ Gravar ou CANCELAR ]] a aula aberta antes de continuar !!!...");
        EXPECT_EQ(Presente(2), "F") << "the typed mark is still there";
        EXPECT_TRUE(form->ActConfirmar->isEnabled());
    }
    QTest::keyClick(form.get(), Qt::Key_F4);
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_FALSE(form->isVisible()) << "F4 cancelled the lesson, F10 leaves";
}

// After F3 the sheet stays on the clicked row and the status line counts what was stored.
TEST_F(AttendanceScreen, ASaveKeepsTheRowSaysWhatItStoredAndLeavingTheLessonClosesIt) {
    chooseClass(20, 3);
    EscolhePeriodo("1º BIMESTRE");
    Abre("16/03/2026", "1");
    DuploClique(3);
    dialogs.answer({true});
    QTest::keyClick(form.get(), Qt::Key_F3);
    // recNo is 1-based: the double click was on row 3, so the record is 4.
    EXPECT_EQ(dm.Cds_DigitacaoPresenca.recNo(), 4) << "the next click lands where the teacher was";
    EXPECT_EQ(form->LblSituacao->text(), "Aula 1 de 16/03/2026 gravada: 28 aluno(s), 1 falta(s).");

    // Back in the header the sheet goes, and with it every key that would write it.
    form->EditDATAAULA->setFocus();
    EXPECT_FALSE(form->ActCopiarDia->isEnabled());
    const int antes = dialogs.shown().size();
    QTest::keyClick(form.get(), Qt::Key_F8);
    EXPECT_EQ(dialogs.shown().size(), antes);
    EXPECT_EQ(Presencas("GERMINADA = 2"), 0);
}

// Blank fields, impossible dates, a taken date and a copy past the day's last lesson are each
// refused.
TEST_F(AttendanceScreen, DatesAndLessonsThatCouldNeverBeStoredRightAreRefused) {
    chooseClass(20, 3);
    EscolhePeriodo("1º BIMESTRE");
    form->EditDATAAULA->clear();
    form->ComboGERMINADA->setEditText("");
    // F2 with both fields empty names the blank field and puts focus on the first empty one, the
    // date.
    QTest::keyClick(form.get(), Qt::Key_F2);
    EXPECT_EQ(dialogs.shown().back().text, "Atenção, Campo em BRANCO !!!...");
    EXPECT_TRUE(form->EditDATAAULA->hasFocus()) << "the first empty field of the header";
    Digita(form->EditDATAAULA, "31022026");
    EXPECT_EQ(dialogs.shown().back().text, "Atenção, Data inválida: 31/02/2026 !!!...");
    EXPECT_EQ(form->EditDATAAULA->text(), "//");

    Abre("16/03/2026", "1");
    dialogs.answer({true});
    QTest::keyClick(form.get(), Qt::Key_F3);
    // After the save, F7 opens the date-change panel; Ctrl+F2 confirms the new date typed in
    // EditDATATROCA.
    QTest::keyClick(form.get(), Qt::Key_F7);
    ASSERT_TRUE(form->PainelTroca->isVisible());
    auto novaData = [&](const char* text) {
        form->EditDATATROCA->clear();
        form->EditDATATROCA->setCursorPosition(0);
        QTest::keyClicks(form->EditDATATROCA, text);
        QTest::keyClick(form.get(), Qt::Key_F2, Qt::ControlModifier);
    };
    novaData("31022026");
    EXPECT_EQ(dialogs.shown().back().text, "Atenção, Data inválida: 31/02/2026 !!!...");
    novaData("02032026");
    // Lesson 1 already exists on 02/03, so the move is refused, the panel stays and all 28 rows
    // keep their date.
    EXPECT_EQ(dialogs.shown().back().text, "Atenção, já existe a aula 1 lançada em 02/03/2026 !!!...");
    EXPECT_TRUE(form->PainelTroca->isVisible());
    EXPECT_EQ(Presencas("GERMINADA = 1"), 28) << "nothing moved";
    // Ctrl+F10 closes the panel and F4 leaves the lesson before the class is chosen again.
    QTest::keyClick(form.get(), Qt::Key_F10, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_F4);

    chooseClass(20, 3);
    EscolhePeriodo("1º BIMESTRE");
    // Lesson 5 is the day's last, so after it is saved, F8 has no next lesson to copy to and no
    // lesson above 5 is ever stored.
    Abre("16/03/2026", "5");
    dialogs.answer({true});
    QTest::keyClick(form.get(), Qt::Key_F3);
    ASSERT_TRUE(form->ActCopiarDia->isEnabled());
    QTest::keyClick(form.get(), Qt::Key_F8);
    EXPECT_EQ(dialogs.shown().back().text,
              "Atenção, a aula 5 é a última do dia: não há aula seguinte para copiar !!!...");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM presenca WHERE GERMINADA > 5"), 0);
}

// The content screen keeps its class while typing and keeps the text when its save fails.
TEST_F(AttendanceScreen, ContentBeingWrittenKeepsItsClassAndSurvivesAFailedSave) {
    // Set before the screen is built, as the picker would leave it.
    Selecao() = ClassSelection{20, 3, 4, "", "", ""};
    TFrmConteudo conteudo(dm, nullptr);
    ASSERT_NO_FATAL_FAILURE(EscreveConteudo(conteudo));
    // Ctrl+T and F2 are both refused while the content is being written.
    for (const Qt::Key tecla : {Qt::Key_T, Qt::Key_F2}) {
        QTest::keyClick(&conteudo, tecla, tecla == Qt::Key_T ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(dialogs.shown().back().text,
                  "Atenção, [[ Gravar ou CANCELAR ]] o conteúdo antes de continuar !!!...");
    }

    // Every update of the content table fails, so the F4 save of the changed row ends in an error
    // message.
    live.school().execute("CREATE TRIGGER falha BEFORE UPDATE ON conteudo "
                          "BEGIN SELECT RAISE(ABORT, 'falha no disco'); END;");
    QTest::keyClick(&conteudo, Qt::Key_F4);
    EXPECT_EQ(dialogs.shown().back().kind, DialogKind::Error);
    EXPECT_EQ(conteudo.MemoConteudo->toPlainText(), "Tecidos e sistemas") << "the text is kept";
    // F10 is refused while the unsaved text is still on screen.
    QTest::keyClick(&conteudo, Qt::Key_F10);
    EXPECT_TRUE(conteudo.isVisible()) << "leaving would lose the text";

    live.school().execute("DROP TRIGGER falha;");
    QTest::keyClick(&conteudo, Qt::Key_F4);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM conteudo WHERE ID = 1002 AND ID_TURMA = 20 "
                    "AND CONTEUDO = 'Tecidos e sistemas'"),
              1);
    QTest::keyClick(&conteudo, Qt::Key_F10);
    EXPECT_FALSE(conteudo.isVisible());
}

// The server gone while the teacher works: the screens keep their saves in the journal and say so.
struct AttendanceOffline : AttendanceScreen {
    // Declared before journal, so the folder exists when the journal file is opened in it.
    const std::filesystem::path pasta = NewTempDir("cadernal_attendance_journal");
    std::unique_ptr<Journal> journal = std::make_unique<Journal>((pasta / "pendentes.db").string());

    void SetUp() override {
        AttendanceScreen::SetUp();
        // The data module writes pending saves to this journal.
        dm.journal = journal.get();
        TakeResumeToken();
    }
    void TearDown() override {
        // The data module lets go of the journal before it is destroyed, and the folder is removed
        // last.
        dm.journal = nullptr;
        journal.reset();
        std::filesystem::remove_all(pasta);
        AttendanceScreen::TearDown();
    }
};

// A lesson saved after the server stops is kept as one journal entry and the status line says it
// is pending.
TEST_F(AttendanceOffline, F3OfALessonWaitsInTheJournalAndTheScreenSaysItIsPending) {
    chooseClass(20, 3);
    EscolhePeriodo("1º BIMESTRE");
    Abre("16/03/2026", "1");
    ASSERT_FALSE(form->PainelDados->isEnabled());
    // Stopped after the lesson opens, so only the save finds no server.
    live.stop();
    dialogs.answer({true});
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_EQ(
        form->LblSituacao->text(),
        "Aula 1 de 16/03/2026 pendente, sem conexão (será enviada ao servidor): 28 aluno(s), 0 falta(s).")
        << dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(form->PainelDados->isEnabled()) << "kept: the teacher goes on to the next lesson";
    const std::vector<JournalEntry> kept = journal->entries();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].descricao.starts_with("Presença da aula 1 de 16/03/2026, ")) << kept[0].descricao;
    EXPECT_EQ(Presencas("1 = 1"), 0);

    // The server is back, the journal not sent yet: the next lesson waits behind the first and
    // the screen does not blame the link.
    const std::unique_ptr<TcpServer> denovo = LiveSchool::serve(live.school().school());
    ReconnectTo(denovo->port());
    Abre("16/03/2026", "2");
    ASSERT_FALSE(form->PainelDados->isEnabled()) << dialogs.texts().join('|').toStdString();
    dialogs.answer({true});
    // The second save still goes to the journal, behind the first entry, because that one has not
    // been sent yet.
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_EQ(form->LblSituacao->text(),
              "Aula 2 de 16/03/2026 pendente, aguarda gravações anteriores que ainda "
              "não chegaram ao servidor: 28 aluno(s), 0 falta(s).")
        << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(journal->entries().size(), 2u);
    EXPECT_EQ(Presencas("1 = 1"), 0) << "nothing sent";
}

// Content saved offline is described in the journal by the picker's class and subject names and
// stays on screen.
TEST_F(AttendanceOffline, ContentSavedWithoutTheServerWaitsNamedByItsClassAndSubjectAndKeepsTheText) {
    Selecao() = ClassSelection{20, 3, 4, "6ª SÉRIE", "", "CIÊNCIAS"};
    TFrmConteudo conteudo(dm, nullptr);
    ASSERT_NO_FATAL_FAILURE(EscreveConteudo(conteudo));
    live.stop();
    QTest::keyClick(&conteudo, Qt::Key_F4);
    EXPECT_TRUE(dialogs.shown().back().text.contains("o conteúdo ficou pendente neste computador"))
        << dialogs.shown().back().text.toStdString();
    EXPECT_EQ(conteudo.MemoConteudo->toPlainText(), "Tecidos e sistemas");
    const std::vector<JournalEntry> kept = journal->entries();
    ASSERT_EQ(kept.size(), 1u);
    // The entry's description joins the date, the class name, the subject name and the period.
    EXPECT_EQ(kept[0].descricao, "Conteúdo de 04/03/2026, 6ª SÉRIE, CIÊNCIAS, bimestre 1");
    QTest::keyClick(&conteudo, Qt::Key_F10);
    EXPECT_FALSE(conteudo.isVisible()) << "nothing unsent holds the screen";
}

// Content typed offline and corrected offline reaches the server as one row holding the corrected
// text.
TEST_F(AttendanceOffline, ContentTypedOfflineAndCorrectedOfflineReachesTheServerOnceAsCorrected) {
    // The lesson of 06/03 has its attendance and no content yet.
    live.school().execute("DELETE FROM conteudo WHERE ID = 1003");
    Selecao() = ClassSelection{20, 3, 4, "6ª SÉRIE", "", "CIÊNCIAS"};
    TFrmConteudo conteudo(dm, nullptr);
    ASSERT_NO_FATAL_FAILURE(AbreConteudo(conteudo, Day(2026, 3, 6)));
    ASSERT_TRUE(conteudo.MemoConteudo->toPlainText().isEmpty()) << "a new row";
    live.stop();
    QTest::keyClicks(conteudo.MemoConteudo, "Mitoze");
    QTest::keyClick(&conteudo, Qt::Key_F4);
    EXPECT_TRUE(dialogs.shown().back().text.contains("o conteúdo ficou pendente neste computador"));

    // The typo mended without the server: the row opens as it was kept.
    QTest::keyClick(&conteudo, Qt::Key_F3);
    ASSERT_TRUE(conteudo.MemoConteudo->hasFocus()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(conteudo.MemoConteudo->toPlainText(), "Mitoze");
    conteudo.MemoConteudo->moveCursor(QTextCursor::End);
    // Two backspaces and "se" turn "Mitoze" into "Mitose".
    QTest::keyClick(conteudo.MemoConteudo, Qt::Key_Backspace);
    QTest::keyClick(conteudo.MemoConteudo, Qt::Key_Backspace);
    QTest::keyClicks(conteudo.MemoConteudo, "se");
    QTest::keyClick(&conteudo, Qt::Key_F4);
    EXPECT_EQ(
        dialogs.shown().back().text,
        "Atenção, o conteúdo ficou pendente neste computador: aguarda gravações anteriores que ainda não "
        "chegaram ao servidor e será enviado depois delas (veja \"Lançamentos pendentes\").");
    // The correction is a second entry, queued behind the first.
    ASSERT_EQ(journal->entries().size(), 2u);
    QTest::keyClick(&conteudo, Qt::Key_F10);

    // The program closes; another one, with the server back, sends the journal.
    dm.journal = nullptr;
    journal.reset();
    journal = std::make_unique<Journal>((pasta / "pendentes.db").string());
    const std::unique_ptr<TcpServer> denovo = LiveSchool::serve(live.school().school());
    // A second data module with its own connection sends the journal to the new server.
    TDM outro;
    live.pointAt(outro.CONEXAO_CLIENT);
    outro.CONEXAO_CLIENT.setParam("Port", std::to_string(denovo->port()));
    LiveSchool::logIn(outro.CONEXAO_CLIENT);
    // Both entries are sent and the journal empties, yet the 06/03 lesson ends with exactly one
    // row, holding "Mitose".
    const EnvioPendentes envio = JournalSender(outro, *journal).sendAll();
    EXPECT_EQ(envio.gravadas, 2) << envio.erro;
    EXPECT_TRUE(journal->entries().empty());
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM conteudo WHERE ID_TURMA = 20 AND DATAAULA LIKE '2026-03-06%'"), 1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM conteudo WHERE ID_TURMA = 20 AND DATAAULA LIKE '2026-03-06%' "
                    "AND CONTEUDO = 'Mitose'"),
              1);
}

// Opened without a lesson, the content screen asks for attendance on F3 and for the fields on F2.
TEST_F(AttendanceScreen, ContentFromTheMenuAsksForAttendanceFirst) {
    TFrmConteudo conteudo(dm, nullptr);
    conteudo.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&conteudo));
    QTest::keyClick(&conteudo, Qt::Key_F3);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().text, "Atenção, Atenção Digitar a Presença antes !!!...");
    QTest::keyClick(&conteudo, Qt::Key_F2);
    EXPECT_EQ(dialogs.shown().back().text, "Atenção, Preencher os campos !!!...");
}

// Leaving the picker with its exit button picks no class, so the screen says so and returns focus
// to the class field.
TEST_F(AttendanceScreen, LeavingThePickerWithoutAClass) {
    NoModal([](QWidget* picker) {
        QTest::mouseClick(picker->findChild<QPushButton*>("BotaoSair"), Qt::LeftButton);
    });
    QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier);
    Ativa();
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().text, "Atenção, Turma não Encontrada !!!...");
    EXPECT_TRUE(form->Cabecalho->EditIDTURMA->hasFocus());
}

// Ctrl+S writes the open lesson's period as a CSV sheet with the marks the diary prints.
TEST_F(AttendanceScreen, CtrlSExportsTheOpenLessonsPeriodAsTheDiaryMarksIt) {
    UseOwnSettings();
    // The decimal comma setting is removed from the test's own settings, so the export runs
    // without it.
    QSettings().remove(kVirgulaDecimalSetting);
    const std::filesystem::path pasta = NewTempDir("csv_presenca");
    const QString arquivo = QString::fromStdString((pasta / "presenca.csv").string());
    // The save-as dialog is replaced by a function that returns a fixed file in the temporary
    // folder.
    form->arquivosCsv.salvarComo = [&](QWidget*, const QString&) { return arquivo; };
    chooseClass(21, 4);
    EscolhePeriodo("2º BIMESTRE");
    Abre("04/05/2026", "1");
    ASSERT_FALSE(form->PainelDados->isEnabled()) << dialogs.texts().join("|").toStdString();
    // Two round trips: the period's presences and lessons, then the open lesson's presences again.
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier); }), 2u)
        << "the period's presences and lessons, then the lesson's again, as Ctrl+F3";
    EXPECT_TRUE(dialogs.shown().back().text.startsWith("Planilha salva em"));

    std::ifstream in(arquivo.toStdString(), std::ios::binary);
    const CsvRead lido = ReadCsv(std::string{std::istreambuf_iterator<char>(in), {}});
    std::filesystem::remove_all(pasta);
    // One header row plus one row per record of the sheet.
    ASSERT_EQ(lido.rows.size(), size_t(1 + dm.Cds_DigitacaoPresenca.recordCount()));
    EXPECT_EQ(lido.rows[0], (CsvRow{"CH", "Nome do(a) Aluno(a)", "Situação", "04/05"}));
    std::map<std::string, CsvRow> porChamada;
    // Rows are keyed by their first column, the call number, e.g. "06".
    for (size_t r = 1; r < lido.rows.size(); ++r)
        porChamada[lido.rows[r][0]] = lido.rows[r];
    EXPECT_EQ(porChamada["06"].back(), "FJ") << "the stored justified absence";
    EXPECT_EQ(porChamada["01"].back(), "F");
    EXPECT_EQ(porChamada["04"][2], "Transf. em 02/06");
    // Call number "03" belongs to a student adapted without this subject, so it has no row.
    EXPECT_EQ(porChamada.count("03"), 0u) << "adapted without the subject: not on the sheet";
    // The lesson's own presences are back for its writes.
    DataSet& p = dm.Cds_Presenca;
    // As after Ctrl+F3, only the open lesson's date is left in Cds_Presenca.
    for (p.first(); !p.eof(); p.next())
        EXPECT_EQ(p.FieldByName("DATAAULA").asDateTime().date(), Day(2026, 5, 4));
}

} // namespace
} // namespace cadernal::testing

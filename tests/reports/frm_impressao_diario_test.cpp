/*
 * Drives the diary printing form with keys, the way a user would, against the live fixture school.
 * Ctrl+T and the period combo pick a class, subject and period, and Space ticks the document
 * boxes. F9 collects the pages of each preview that opens, and Ctrl+S saves PDFs into whatever
 * folder the form's askFolder hook returns. Each test starts from a freshly shown form and ends by
 * clearing the shared class selection. The last test checks NomeDoPdf on its own, turning name
 * parts into a file name.
 */
#include "classroom/class_header.h"
#include "reports/pasta_de_pdfs.h"
#include "reports/printing/diary_run.h"
#include "reports/printing/frm_impressao_diario.h"
#include "tests/report/pdf_reader.h"
#include "tests/report/preview_capture.h"
#include "tests/reports/diary_school_fixture.h"
#include "tests/ui/modal_steps.h"
#include "ui/data/db_grid.h"
#include "ui/input_controls.h"
#include "ui/scripted_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace cadernal::testing {
namespace {

// Fixture that owns the form under test plus the scripted dialogs; the dialogs record each message
// shown so tests can read the last one.
struct PrintingScreen : DiarySchoolTest {
    ScriptedDialogs dialogs;
    std::unique_ptr<TFrmImpressaoDiario> form;

    void SetUp() override {
        DiarySchoolTest::SetUp();
        Login() = login;
        // The form reads and writes through the fixture's data module, and it has no parent so it
        // opens as its own top-level window.
        form = std::make_unique<TFrmImpressaoDiario>(dm, nullptr);
        form->show();
        // Key clicks go to the active window, so the form must be active before any test sends
        // one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override {
        // The form is destroyed first, while the data module and login it uses still exist.
        form.reset();
        // The selection is shared state that the picker sets; resetting it keeps one test's class
        // and subject from reaching the next.
        Selecao() = ClassSelection{};
        DiarySchoolTest::TearDown();
    }

    // Called after a modal or preview closes, so that later keys reach the form and not the closed
    // window.
    void Ativa() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Ctrl+T, Enter on the subject's row of the picker, then the period chosen and left with Tab.
    void Escolhe(int32_t turma, int32_t materia, const QString& periodo) {
        // The handler is registered before Ctrl+T because the picker is modal and blocks; it moves
        // the dataset to the wanted class and subject, and Return on the grid accepts that row.
        NoModal([this, turma, materia](QWidget* picker) {
            dm.Cds_MateriaProfessorP.locate("ID_TURMA;ID_MATERIA", {Value(turma), Value(materia)});
            QTest::keyClick(picker->findChild<DBGrid*>("DbGrade"), Qt::Key_Return);
        });
        QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier);
        Ativa();
        // findText answers -1 for a period the combo does not list, which leaves the combo with no
        // selection.
        TComboBox* combo = form->ComboBIMESTRE;
        combo->setFocus();
        combo->setCurrentIndex(combo->findText(periodo));
        // Leaving the combo with Tab is what makes the form take the period; setCurrentIndex alone
        // does not set aBimestre.
        QTest::keyClick(combo, Qt::Key_Tab);
    }

    // Ticks the boxes by keys: focus, then Space where the state must change.
    void Marca(QCheckBox* box, bool marcada) {
        box->setFocus();
        // Space toggles the box, so it is pressed only when the state differs; pressing it
        // unconditionally would untick a box that is already ticked.
        if (box->isChecked() != marcada)
            QTest::keyClick(box, Qt::Key_Space);
        ASSERT_EQ(box->isChecked(), marcada) << box->objectName().toStdString();
    }

    // F9: every preview's pages, in the order they opened, and the round trips it took.
    std::vector<QStringList> Imprime(uint64_t* leituras = nullptr) {
        // roundTripsOf counts the server reads made while F9 runs, and PaginasDasVisualizacoes
        // collects the text of each preview opened inside that run.
        uint64_t n = 0;
        auto paginas = test::PaginasDasVisualizacoes(
            [&] { n = roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F9); }); });
        Ativa();
        if (leituras)
            *leituras = n;
        return paginas;
    }
};

// With the 2º bimester of class 30, subject 5, the three ticked documents print in a fixed order:
// attendance, then content, then evaluation. All three come from a single server read.
TEST_F(PrintingScreen, F9PrintsTheChosenDocumentsInOrderFromOneRead) {
    Escolhe(30, 5, "2º BIMESTRE");
    // The combo text "2º BIMESTRE" is stored on the form as the code "2".
    EXPECT_EQ(form->aBimestre, "2");
    EXPECT_TRUE(form->BoxAvaliacao->isChecked()) << "a bimester ticks the evaluation diary";
    Marca(form->BoxPresenca, true);
    Marca(form->BoxConteudo, true);
    uint64_t leituras = 0;
    const std::vector<QStringList> previas = Imprime(&leituras);
    // Exactly one round trip for three documents: the data is read once and shared.
    EXPECT_EQ(leituras, 1u);
    ASSERT_EQ(previas.size(), 3u);
    EXPECT_TRUE(previas[0].join("").contains("PRESENÇA DA TURMA"));
    // The transferred student's note shows that transfers are part of the attendance sheet.
    EXPECT_TRUE(previas[0].join("").contains("Transf. em 10/05"));
    EXPECT_TRUE(previas[1].join("").contains("Matéria Lecionada"));
    EXPECT_TRUE(previas[1].join("").contains("Clima e vegetação"));
    EXPECT_TRUE(previas[2].join("").contains("AVALIAÇÕES"));
    EXPECT_TRUE(previas[2].join("").contains("DIARIO53"));
    // No distribution row: the period is open and every document says it is for checking.
    for (const QStringList& previa : previas)
        EXPECT_TRUE(previa.value(0).contains("DIÁRIO PARA CONFERÊNCIA"));
    // F9 again prints the same: the sheets are built afresh, not added to.
    EXPECT_EQ(Imprime(), previas);
}

// Class 31, subject 7 has its period launched (DBTextLANCADO shows "SIM") but no content rows, so
// two previews open instead of three.
TEST_F(PrintingScreen, EmptyDocumentsAreSkippedAndALaunchedPeriodIsNoLongerForChecking) {
    Escolhe(31, 7, "2º BIMESTRE");
    EXPECT_EQ(form->DBTextLANCADO->text(), "SIM");
    Marca(form->BoxPresenca, true);
    Marca(form->BoxConteudo, true);
    const std::vector<QStringList> previas = Imprime();
    // No content in the period: no legend.
    ASSERT_EQ(previas.size(), 2u);
    EXPECT_TRUE(previas[0].join("").contains("PRESENÇA DA TURMA"));
    EXPECT_TRUE(previas[1].join("").contains("AVALIAÇÕES"));
    for (const QStringList& previa : previas)
        EXPECT_FALSE(previa.join("").contains("CONFERÊNCIA"));
}

// "RESULTADO FINAL" is stored as "O" and disables and unticks all three diary boxes, so F9 opens
// no preview at all.
TEST_F(PrintingScreen, TheFinalResultLeavesOnlyTheStubAndTheStubPeriodFollowsItsBox) {
    Escolhe(30, 5, "RESULTADO FINAL");
    EXPECT_EQ(form->aBimestre, "O");
    for (QCheckBox* box : {form->BoxPresenca, form->BoxConteudo, form->BoxAvaliacao}) {
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    }
    EXPECT_TRUE(Imprime().empty());

    // The stub's own period combo follows BoxCanhoto: ticking the box enables the combo, and
    // unticking it clears both the selection and aBimestre1.
    EXPECT_FALSE(form->ComboBIMESTRE1->isEnabled());
    Marca(form->BoxCanhoto, true);
    EXPECT_TRUE(form->ComboBIMESTRE1->isEnabled());
    form->ComboBIMESTRE1->setCurrentIndex(form->ComboBIMESTRE1->findText("2º BIMESTRE"));
    EXPECT_EQ(form->aBimestre1, "2");
    Marca(form->BoxCanhoto, false);
    EXPECT_FALSE(form->ComboBIMESTRE1->isEnabled());
    EXPECT_EQ(form->ComboBIMESTRE1->currentIndex(), -1);
    EXPECT_TRUE(form->aBimestre1.empty());

    // Another period gives the documents back; a semester has no evaluation diary.
    TComboBox* combo = form->ComboBIMESTRE;
    combo->setFocus();
    combo->setCurrentIndex(combo->findText("1º BIMESTRE"));
    QTest::keyClick(combo, Qt::Key_Tab);
    EXPECT_EQ(form->aBimestre, "1");
    EXPECT_TRUE(form->BoxPresenca->isEnabled());
    EXPECT_TRUE(form->BoxAvaliacao->isChecked());
    // The code "R" is a semester, and its documents do not include the evaluation diary.
    EXPECT_FALSE(DocumentosDoPeriodo("R").avaliacao);
    EXPECT_EQ(ListaPeriodosDoDiario(4, true),
              (std::vector<std::string>{"1º BIMESTRE", "2º BIMESTRE", "1º SEMESTRE", "3º BIMESTRE",
                                        "4º BIMESTRE", "2º SEMESTRE", "RESULTADO FINAL"}));
}

// Ctrl+S writes one PDF per ticked document into the chosen folder and never opens a preview. A
// folder that is missing, or a path that is a file, is refused with a warning and nothing is
// written.
TEST_F(PrintingScreen, CtrlSSavesOneNamedPdfPerDocumentOrRefusesTheFolder) {
    Escolhe(30, 5, "2º BIMESTRE");
    Marca(form->BoxPresenca, true);
    Marca(form->BoxConteudo, true);
    QTemporaryDir dir;
    // Replacing askFolder stands in for the folder dialog, so the test chooses the target path.
    form->askFolder = [&](QWidget*) { return dir.path(); };
    bool previewed = false;
    // If a preview opens by mistake, this closes it with Escape so the test can continue and then
    // fail on the flag.
    NoModal([&](QWidget* w) {
        previewed = true;
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(previewed) << "saving shows no preview";
    const QStringList esperados{"Turma 30 - GEOGRAFIA - 2º Bimestre - Avaliação.pdf",
                                "Turma 30 - GEOGRAFIA - 2º Bimestre - Conteúdo.pdf",
                                "Turma 30 - GEOGRAFIA - 2º Bimestre - Frequência.pdf"};
    // QDir::Name sorts the names, so the expected list is alphabetical and not in print order.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), esperados);
    for (const QString& nome : esperados)
        EXPECT_TRUE(dialogs.shown().back().text.contains(nome)) << nome.toStdString();
    EXPECT_TRUE(test::PdfReader(dir.filePath(esperados[2])).pages().join("").contains("PRESENÇA DA TURMA"));

    // A folder that is missing, or a file in its place, takes nothing and says so.
    const QString arquivo = dir.filePath(esperados[0]);
    // Each case pairs a refused path with a fragment of its warning text.
    const struct {
        QString pasta;
        QString mensagem;
    } recusas[] = {{dir.filePath("nao-existe"), "não existe"}, {arquivo, "não é uma pasta"}};
    for (const auto& r : recusas) {
        form->askFolder = [&](QWidget*) { return r.pasta; };
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(dialogs.shown().back().text.startsWith("Atenção")) << r.pasta.toStdString();
        EXPECT_TRUE(dialogs.shown().back().text.contains(r.mensagem)) << r.pasta.toStdString();
    }
    // After both refusals the folder still holds only the three files from the first save.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}

// Path separators, colons, control characters and a leading dot all become underscores, and
// surrounding spaces are trimmed. Parts are joined with " - " and ".pdf" is appended. When every
// part is empty, the name is "documento.pdf".
TEST(NomeDoPdf, NothingFromTheDataChangesThePath) {
    const struct {
        QStringList partes;
        QString nome;
    } casos[] = {
        {{"Turma 10", "MATEMÁTICA", "1º Bimestre", "Frequência"},
         "Turma 10 - MATEMÁTICA - 1º Bimestre - Frequência.pdf"},
        {{"Turma 10", "../../etc/passwd", "1º Bimestre"}, "Turma 10 - .._.._etc_passwd - 1º Bimestre.pdf"},
        {{"..", "x\\y:z"}, "_. - x_y_z.pdf"},
        {{"A\nB\tC\x01", "  D  "}, "A_B_C_ - D.pdf"},
        {{"", ""}, "documento.pdf"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NomeDoPdf(c.partes), c.nome) << c.partes.join('|').toStdString();
}

} // namespace
} // namespace cadernal::testing

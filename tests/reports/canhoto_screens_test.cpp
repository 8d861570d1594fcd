/*
 * Tests stub printing, reached both from the marks screen and from the diary printing screen,
 * against a stub school fixture. Modal screens are driven by NoModal steps queued before the key
 * that opens them. ScriptedDialogs answers the dialogs, previews are captured as PDF page text,
 * and roundTripsOf counts the reads an action makes. Each fixture resets the shared class
 * selection on tear-down.
 */
#include "grades/frm_notas.h"
#include "reports/diary_periods.h"
#include "reports/frm_emissaode_canhoto.h"
#include "reports/printing/frm_impressao_diario.h"
#include "tests/report/pdf_reader.h"
#include "tests/report/preview_capture.h"
#include "tests/reports/stub_school_fixture.h"
#include "tests/ui/modal_steps.h"
#include "ui/data/db_grid.h"
#include "ui/input_controls.h"
#include "ui/scripted_dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace cadernal::testing {
namespace {

// The exact confirmation text, trailing space included, that every print must ask.
const QString kPergunta = "Atenção, Confirma a Emissão do Canhoto ? ";

struct StubPrinting : StubSchoolTest {
    ScriptedDialogs dialogs;
    std::unique_ptr<TFrmNotas> form;

    void SetUp() override {
        StubSchoolTest::SetUp();
        form = std::make_unique<TFrmNotas>(dm, nullptr);
        form->show();
        // Waiting for activation lets the key clicks that follow reach a shown, focused form.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override {
        form.reset();
        // The selection is reset so the next test does not inherit the class chosen here.
        Selecao() = ClassSelection{};
        StubSchoolTest::TearDown();
    }

    // Defaults to the marks form; activating a window again after a modal closes gives the next
    // key press a window to land on.
    void Ativa(QWidget* janela = nullptr) {
        janela = janela ? janela : form.get();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    }

    // Ctrl+T, Enter on the subject's row of the picker, then F2.
    void Busca(int32_t materia) {
        Ativa();
        // The step is queued first because Ctrl+T opens the picker modally; inside it, class k9A's
        // row for the subject is located and Enter chooses it.
        NoModal([this, materia](QWidget* picker) {
            dm.Cds_MateriaProfessor.locate("ID_TURMA;ID_MATERIA", {Value(k9A), Value(materia)});
            QTest::keyClick(picker->findChild<DBGrid*>("DbGrade4"), Qt::Key_Return);
        });
        QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier);
        Ativa();
        QTest::keyClick(form.get(), Qt::Key_F2);
    }

    // F9 of the stub screen; on "Impressão de Canhoto" `passos` runs (choosing, printing), then
    // F10. Answers the round trips of it all.
    uint64_t Emissao(const std::function<void(TFrmEmissaodeCanhoto&)>& passos) {
        bool aberta = false;
        NoModal([&](QWidget* w) {
            auto* e = dynamic_cast<TFrmEmissaodeCanhoto*>(w);
            // A failed ASSERT returns only from this lambda, leaving `aberta` false, so the test
            // also reports that F9 opened nothing.
            ASSERT_NE(e, nullptr);
            aberta = true;
            EXPECT_TRUE(e->ComboBimestre->hasFocus()) << "the list takes the focus";
            passos(*e);
            // The printing screen is activated again after the steps, so F10 reaches it even after
            // a preview or dialog took the focus.
            Ativa(e);
            QTest::keyClick(e, Qt::Key_F10);
        });
        const uint64_t rodadas = roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F9); });
        EXPECT_TRUE(aberta) << "F9 opens the stub printing screen";
        Ativa();
        return rodadas;
    }

    // On the printing screen: `item` chosen, F9 answered `sim`; the preview's pages.
    QStringList Imprime(TFrmEmissaodeCanhoto& e, const QString& item, bool sim) {
        e.ComboBimestre->setCurrentIndex(e.ComboBimestre->findText(item));
        // The queued answer replies to the confirmation that F9 asks; false refuses it.
        dialogs.answer({sim});
        return test::PaginasDaVisualizacao([&] { QTest::keyClick(&e, Qt::Key_F9); });
    }
};

TEST_F(StubPrinting, F9OfTheStubAsksThenPreviewsTheChosenPeriod) {
    QTest::keyClick(form.get(), Qt::Key_F9);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no sheet: nothing to print";
    Busca(kGeometria);
    QStringList itens;
    QStringList recusada;
    QStringList paginas;
    const uint64_t rodadas = Emissao([&](TFrmEmissaodeCanhoto& e) {
        EXPECT_EQ(e.windowTitle(), "Impressão de Canhoto");
        for (int i = 0; i < e.ComboBimestre->count(); ++i)
            itens << e.ComboBimestre->itemText(i);
        // The period is refused first, so nothing is captured; then the same period is confirmed,
        // two questions in all.
        recusada = Imprime(e, "2º BIMESTRE", false);
        // The chosen period is kept as its code, "2" for "2º BIMESTRE".
        EXPECT_EQ(e.aBimestre, "2");
        paginas = Imprime(e, "2º BIMESTRE", true);
    });
    EXPECT_EQ(itens, (QStringList{"1º BIMESTRE", "2º BIMESTRE", "1º SEMESTRE", "3º BIMESTRE", "4º BIMESTRE",
                                  "2º SEMESTRE", "RESULTADO FINAL"}));
    EXPECT_TRUE(recusada.isEmpty()) << "no confirmation, no print";
    ASSERT_EQ(paginas.size(), 1);
    for (const char* texto : {"DIÁRIO PARA CONFERÊNCIA", "ANA NOVE", "18.0/22.0", "Transf. em 10/05"})
        EXPECT_TRUE(paginas[0].contains(QString::fromUtf8(texto))) << texto;
    EXPECT_EQ(dialogs.shown().size(), 2);
    for (const auto& pergunta : dialogs.shown())
        EXPECT_EQ(pergunta.text, kPergunta);
    // The period's distribution rows; the sheet stands on the lists already read.
    EXPECT_EQ(rodadas, 1u);
    EXPECT_EQ(dm.Cds_DigitacaoNota.recordCount(), 32);
}

// "DIÁRIO PARA CONFERÊNCIA" while the period is open: no distribution row, or one not launched.
TEST_F(StubPrinting, TheConferenceMarkFollowsTheOpenPeriodOfAPointsSubjectOnly) {
    const struct {
        int32_t materia;
        QString item;
        bool conferencia;
    } casos[] = {
        {kGeometria, "1º BIMESTRE", false},     // launched
        {kGeometria, "1º SEMESTRE", true},      // nothing distributed: open
        {kGeometria, "RESULTADO FINAL", false}, // the final result has no distribution of its own
        {kDesenho, "2º BIMESTRE", false},       // concepts, open
    };
    for (const auto& c : casos) {
        // Each case searches for its subject again and runs a whole F9 cycle with the period
        // confirmed.
        Busca(c.materia);
        QStringList paginas;
        Emissao([&](TFrmEmissaodeCanhoto& e) { paginas = Imprime(e, c.item, true); });
        ASSERT_EQ(paginas.size(), 1) << c.item.toStdString();
        EXPECT_EQ(paginas[0].contains("DIÁRIO PARA CONFERÊNCIA"), c.conferencia)
            << c.materia << " " << c.item.toStdString();
    }
    // A subject of fewer than four terms offers its own periods, never a semester, whatever its
    // closing flags say.
    EXPECT_EQ(ListaPeriodosDoDiario(3, true),
              (std::vector<std::string>{"1º TRIMESTRE", "2º TRIMESTRE", "3º TRIMESTRE", "RESULTADO FINAL"}));
    // The period's code is taken from its caption: "3" for "3º TRIMESTRE", as "2" for "2º
    // BIMESTRE" above.
    EXPECT_EQ(CodigoDoDiario("3º TRIMESTRE"), "3");
}

struct DiaryPrintingWithStub : StubSchoolTest {
    ScriptedDialogs dialogs;
    std::unique_ptr<TFrmImpressaoDiario> form;

    void SetUp() override {
        StubSchoolTest::SetUp();
        Login() = login;
        form = std::make_unique<TFrmImpressaoDiario>(dm, nullptr);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override {
        form.reset();
        Selecao() = ClassSelection{};
        StubSchoolTest::TearDown();
    }

    void Ativa() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
};

TEST_F(DiaryPrintingWithStub, TheStubComesLastFromTheSameReadAndIsSavedUnderItsOwnPeriod) {
    // Queued before Ctrl+T: the picker opens modally, and this step chooses class k9A's geometry
    // row in grid DbGrade.
    NoModal([this](QWidget* picker) {
        dm.Cds_MateriaProfessorP.locate("ID_TURMA;ID_MATERIA", {Value(k9A), Value(kGeometria)});
        QTest::keyClick(picker->findChild<DBGrid*>("DbGrade"), Qt::Key_Return);
    });
    QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier);
    Ativa();
    TComboBox* periodo = form->ComboBIMESTRE;
    periodo->setFocus();
    periodo->setCurrentIndex(periodo->findText("2º BIMESTRE"));
    QTest::keyClick(periodo, Qt::Key_Tab);
    form->BoxCanhoto->setFocus();
    // Space ticks BoxCanhoto to ask for a stub as well; its own period combo is then set to the
    // final result, whose code is "O".
    QTest::keyClick(form->BoxCanhoto, Qt::Key_Space);
    form->ComboBIMESTRE1->setCurrentIndex(form->ComboBIMESTRE1->findText("RESULTADO FINAL"));
    ASSERT_EQ(form->aBimestre1, "O");

    uint64_t rodadas = 0;
    // One F9 opens two previews in turn, the evaluation diary and then the stub; both are
    // captured, and `rodadas` counts the reads of that single key press.
    const std::vector<QStringList> previas = test::PaginasDasVisualizacoes(
        [&] { rodadas = roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F9); }); });
    Ativa();
    EXPECT_EQ(rodadas, 1u) << "the evaluation diary's and the stub's lists in one read";
    ASSERT_EQ(previas.size(), 2u);
    EXPECT_TRUE(previas[0].join("").contains("AVALIAÇÕES"));
    // The stub of its own period: the final result, which is never for checking.
    EXPECT_TRUE(previas[1].join("").contains("72.5/80.0"));
    // The 2º BIMESTRE diary is still open, so it carries the conference mark, while the stub does
    // not.
    EXPECT_TRUE(previas[0].join("").contains("DIÁRIO PARA CONFERÊNCIA"));
    EXPECT_FALSE(previas[1].join("").contains("CONFERÊNCIA"));

    QTemporaryDir dir;
    // askFolder is replaced, so Ctrl+S saves into the temporary folder without a folder dialog.
    form->askFolder = [&](QWidget*) { return dir.path(); };
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    // Each file is named by class, subject, period and kind, and the stub goes under its own
    // period, not the diary's.
    const QStringList esperados{"Turma 60 - GEOMETRIA - 2º Bimestre - Avaliação.pdf",
                                "Turma 60 - GEOMETRIA - Resultado Final - Canhoto.pdf"};
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), esperados);
    // The last dialog shown names the stub's file.
    EXPECT_TRUE(dialogs.shown().back().text.contains(esperados[1]));
    EXPECT_TRUE(test::PdfReader(dir.filePath(esperados[1])).pages().join("").contains("72.5/80.0"));
}

} // namespace
} // namespace cadernal::testing

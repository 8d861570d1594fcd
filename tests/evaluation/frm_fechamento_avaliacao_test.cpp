// The closing screen driven by keys: the mode and the list, the question, the preview that
// stores nothing until confirmed, and the run.
#include "closing_fixture.h"

#include "evaluation/frm_fechamento_avaliacao.h"
#include "evaluation/frm_previa_fechamento.h"
#include "ui/data/db_grid.h"
#include "ui/data/grid_cell.h"
#include "ui/input_controls.h"
#include "ui/scripted_dialogs.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace cadernal::testing {
namespace {

// Runs f on the preview once the next step has it up (the run repaints before it opens, so a
// one-shot check could come too early); fails the test when it never opens.
void NaPrevia(std::function<void(QWidget*)> f) {
    // The timer has no parent and polls every 10 ms. The check must run inside the preview's modal
    // event loop, after NaPrevia has returned and while the key click that opened the preview is
    // still blocked. Either exit stops the timer and hands it to deleteLater.
    auto* espera = new QTimer;
    // The copies of the lambda share this count; 500 ticks of 10 ms give the preview about five
    // seconds to open.
    auto tentativas = std::make_shared<int>(0);
    QObject::connect(espera, &QTimer::timeout, [espera, tentativas, f] {
        QWidget* w = QApplication::activeModalWidget();
        // Only the object name is matched, so the confirmation question or any other modal window
        // is passed over and polling goes on.
        if (w && w->objectName() == "TFrmPreviaFechamento") {
            espera->stop();
            espera->deleteLater();
            // The preview is made active before f runs so that the key clicks f sends reach it.
            QApplication::setActiveWindow(w);
            if (QTest::qWaitForWindowActive(w))
                f(w);
            else
                ADD_FAILURE() << "the preview never became active";
        } else if (++*tentativas > 500) {
            espera->stop();
            espera->deleteLater();
            ADD_FAILURE() << "the preview never opened";
        }
    });
    espera->start(10);
}

// Each test gets a fresh form built on the fixture's dm, shown and active before the body runs,
// and destroyed before the base fixture tears down.
struct ClosingScreen : ClosingTest {
    ScriptedDialogs dialogs;
    std::unique_ptr<TFrmFechamentoAvaliacao> form;

    void SetUp() override {
        ClosingTest::SetUp();
        form = std::make_unique<TFrmFechamentoAvaliacao>(dm, nullptr);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override {
        form.reset();
        ClosingTest::TearDown();
    }

    // Chooses the 1st bimester; answers the round trips of the list.
    uint64_t Bimestre1() {
        // The returned count covers only the reads that choosing combo index 0 triggers, which the
        // first test expects to be two.
        return roundTripsOf([&] { form->ComboBIMESTRE->setCurrentIndex(0); });
    }

    // Returns an empty string when no dialog was shown, so a comparison fails instead of calling
    // back() on an empty list.
    QString Ultima() { return dialogs.shown().isEmpty() ? QString() : dialogs.shown().back().text; }

    // The text colour the grid gives a cell of the list's row of a subject.
    QColor Cor(int32_t materia, const char* campo) {
        // This is only an EXPECT, so a missing subject leaves the cell on whichever record is
        // current and the colour read is that record's.
        DataSet& l = form->Cds_DadosTemp;
        EXPECT_TRUE(l.locate("ID_MATERIA", {Value(materia)}));
        GridCell cell{l, l.recNo(), l.FieldByName(campo), 0};
        QStyleOptionViewItem option;
        // Every drawer runs in order over a black start, so the result is what the last drawer
        // that recolours set, and black means none did.
        option.palette.setColor(QPalette::Text, Qt::black);
        for (const CellDrawer& d : form->DBGrid1->cellDrawers())
            d(option, cell);
        return option.palette.color(QPalette::Text);
    }
};

TEST_F(ClosingScreen, ShowsTheModeAndTheBimesterListWithItsColours) {
    EXPECT_EQ(form->windowTitle(), "Fechamento de Avaliação");
    EXPECT_EQ(form->Label5->text(),
              "Observação: Configurado para Fazer o fechamento somente com a [[ NOTA ]] fechado.");
    EXPECT_TRUE(form->ComboBIMESTRE->hasFocus());
    EXPECT_EQ(form->ActFechamento->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(form->ActSair->shortcut(), QKeySequence(Qt::Key_F10));
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 0) << "nothing before a bimester";

    EXPECT_EQ(Bimestre1(), 2u);
    QAbstractItemModel* m = form->DBGrid1->model();
    EXPECT_EQ(m->rowCount(), 6);
    EXPECT_EQ(m->headerData(6, Qt::Horizontal).toString(), "A. P.");
    EXPECT_EQ(m->headerData(9, Qt::Horizontal).toString(), "Lanç.");
    EXPECT_EQ(Cor(kEdFisica, "AULASPENDENTE"), QColor(255, 0, 0)) << "a lesson pending";
    EXPECT_EQ(Cor(kCiencias, "AULASPENDENTE"), QColor(0, 206, 0));
    EXPECT_EQ(Cor(kCiencias, "FECHADO"), QColor(0, 206, 0));
    EXPECT_EQ(Cor(kCiencias, "LANCADO"), QColor(255, 0, 0));

    // Choosing another bimester reads the configuration again, so after this update the label
    // names both marks and absences.
    live.school().execute("UPDATE configuracao SET FECHAMENTOCOMPLETOPROF = 1 WHERE ID_EXERCICIO = 1;");
    form->ComboBIMESTRE->setCurrentIndex(1);
    EXPECT_EQ(form->Label5->text(),
              "Observação: Configurado para Fazer o fechamento somente com a [[ NOTA e FALTA ]] fechado.");
}

TEST_F(ClosingScreen, ThePreviewStoresNothingUntilConfirmedAndCancelStoresNothing) {
    Bimestre1();
    const std::string antes = Gravado();
    // The first F2 is answered No: the question is shown and the stored state, compared as text,
    // does not move.
    dialogs.answer({false});
    QTest::keyClick(form.get(), Qt::Key_F2);
    EXPECT_EQ(Ultima(), "Atenção, Confirma o repasse das Notas ? ");
    EXPECT_EQ(Gravado(), antes) << "No stores nothing";

    int linhas = 0;
    QString recusas, statusDuranteAPrevia;
    // This is installed before the second F2 because that key click does not return while the
    // preview is modal. The callback reads the grid and the refusals label, notes whether anything
    // was stored while the preview was up, then cancels with F4.
    NaPrevia([&](QWidget* w) {
        auto* previa = qobject_cast<QDialog*>(w);
        ASSERT_NE(previa, nullptr);
        auto* grade = previa->findChild<QTableWidget*>("GradePrevia");
        linhas = grade->rowCount();
        recusas = previa->findChild<QLabel*>("LblRecusas")->text();
        statusDuranteAPrevia = QString::fromStdString(Gravado() == antes ? "nada gravado" : "gravado");
        QTest::keyClick(previa, Qt::Key_F4);
    });
    dialogs.answer({true});
    QTest::keyClick(form.get(), Qt::Key_F2);
    EXPECT_EQ(linhas, 4 + 3 + 3 + 2)
        << "science (FABIO adapted with it), history and physical education of 6A, english of 6B";
    EXPECT_TRUE(recusas.contains("FILOSOFIA")) << recusas.toStdString();
    EXPECT_EQ(statusDuranteAPrevia, "nada gravado");
    EXPECT_EQ(Gravado(), antes) << "cancel stores nothing";
    EXPECT_TRUE(form->ActFechamento->isEnabled());
    // After the cancel the action is usable again and the group box keeps its generating title.
    EXPECT_EQ(form->GroupBox1->title(), "-[ Gerando ]-");
}

TEST_F(ClosingScreen, ConfirmedPreviewClosesEverySubjectOneActionEach) {
    Bimestre1();
    QString nova, atual;
    NaPrevia([&](QWidget* w) {
        // The callback finds History's row for roll 01, keeping columns 4 and 8 as the stored
        // value and its state and column 5 as the value to store, then confirms with F3.
        auto* grade = w->findChild<QTableWidget*>("GradePrevia");
        // History's ANA: 5.0 stored, 7.5 to store.
        for (int r = 0; r < grade->rowCount(); ++r)
            if (grade->item(r, 1)->text() == "HISTÓRIA" && grade->item(r, 2)->text() == "01") {
                atual = grade->item(r, 4)->text() + " " + grade->item(r, 8)->text();
                nova = grade->item(r, 5)->text();
            }
        QTest::keyClick(w, Qt::Key_F3);
    });
    dialogs.answer({true});
    // The count spans the whole F2, preview included: two reads, then one action for each of the
    // four subjects closed.
    const uint64_t idas = roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F2); });
    EXPECT_EQ(atual, "5.0 ALTERADA");
    EXPECT_EQ(nova, "7.5");
    EXPECT_EQ(idas, 2u + 4u) << "the reads, then one action a subject";
    EXPECT_TRUE(Ultima().startsWith("Fechamento concluído: 4 Matéria(s) lançada(s) no Canhoto."))
        << Ultima().toStdString();
    EXPECT_TRUE(Ultima().contains("SOCIOLOGIA")) << "the refused ones told again";
    // That student's stored points now equal the value the preview offered, read with one decimal.
    EXPECT_EQ(Valor("SELECT PONTOS FROM notas WHERE ID_MATERIA = 8 AND ID_ALUNO = 501").asCurrency().text(1),
              "7.5");
    // The list is reloaded after the run: science shows SIM and the refused philosophy stays NÃO.
    DataSet& l = form->Cds_DadosTemp;
    ASSERT_TRUE(l.locate("ID_MATERIA", {Value(kCiencias)}));
    EXPECT_EQ(l.FieldByName("LANCADO").text(), "SIM") << "the list shows what the run left";
    ASSERT_TRUE(l.locate("ID_MATERIA", {Value(kFilosofia)}));
    EXPECT_EQ(l.FieldByName("LANCADO").text(), "NÃO");
    EXPECT_TRUE(form->ActFechamento->isEnabled());
}

} // namespace
} // namespace cadernal::testing

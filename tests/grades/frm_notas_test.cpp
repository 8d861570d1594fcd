#include "grades_fixture.h"

#include "classroom/sheet_csv.h"
#include "grades/frm_bimestre.h"
#include "grades/frm_notas.h"
#include "journal/journal.h"
#include "tests/support/own_settings.h"
#include "tests/support/temp_path.h"
#include "tests/ui/modal_steps.h"
#include "ui/data/db_grid.h"
#include "ui/data/grid_cell.h"
#include "ui/input_controls.h"
#include "ui/scripted_dialogs.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QLabel>
#include <QSettings>
#include <QStyleOptionViewItem>
#include <QTableWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace cadernal::testing {
namespace {

struct StubScreen : GradesTest {
    ScriptedDialogs dialogs;
    std::unique_ptr<TFrmNotas> form;

    // The form is built once per test, so each test starts with no class chosen; the first F2 of
    // the first test relies on this.
    void SetUp() override {
        GradesTest::SetUp();
        form = std::make_unique<TFrmNotas>(dm, nullptr);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override {
        form.reset();
        Selecao() = ClassSelection{};
        GradesTest::TearDown();
    }

    // Window shortcuts such as Ctrl+T and F2 fire only in the active window, so the form is
    // re-activated after each modal dialog closes.
    void Ativa() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Ctrl+T, Enter on the subject's row of the picker, then F2; answers the round trips of F2.
    uint64_t Busca(int32_t materia) {
        Ativa();
        // Queued before Ctrl+T because the picker is modal and the key press returns only once it
        // closes. The callback moves the picker's data set to the 8A row of the subject, then
        // presses Enter on its grid.
        NoModal([this, materia](QWidget* picker) {
            dm.Cds_MateriaProfessor.locate("ID_TURMA;ID_MATERIA", {Value(k8A), Value(materia)});
            QTest::keyClick(picker->findChild<DBGrid*>("DbGrade4"), Qt::Key_Return);
        });
        QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier);
        Ativa();
        // Only F2 is counted; the picker's own reads fall outside the count.
        return roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F2); });
    }

    // F5 with the bimester chooser on `item` (-1: cancelled with F3); answers its round trips.
    uint64_t ExcluiBimestre(int item) {
        // An item of -1 leaves the combo as it opened and presses F3, which cancels; any other
        // item is chosen and confirmed with F2.
        NoModal([item](QWidget* w) {
            auto* chooser = static_cast<TFrmBimestre*>(w);
            if (item >= 0)
                chooser->ComboBoxBIMESTRE->setCurrentIndex(item);
            QTest::keyClick(chooser, item >= 0 ? Qt::Key_F2 : Qt::Key_F3);
        });
        const uint64_t rodadas = roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F5); });
        Ativa();
        return rodadas;
    }

    // The period codes of the stored grade records of a subject in 8A, in order.
    std::string Codigos(int32_t materia) {
        // Only students 501 and 502 are read, ordered by student and then by code, so their codes
        // run together. For example, 13414 is 1, 3 and 4 of 501 followed by 1 and 4 of 502.
        const QueryResult r = live.school().storage()->query(
            "SELECT BIMESTRE FROM notas WHERE ID_TURMA = 40 AND ID_MATERIA = " + std::to_string(materia) +
            " AND ID_ALUNO IN (501, 502) ORDER BY "
            "ID_ALUNO, BIMESTRE");
        std::string codigos;
        for (const auto& row : r.rows)
            codigos += row.at(0).asString();
        return codigos;
    }
    int64_t Entregue(int32_t materia, int n) {
        const QueryResult r = live.school().storage()->query(
            "SELECT BIMESTRE" + std::to_string(n) +
            " FROM entregue WHERE ID_TURMA = 40 AND ID_MATERIA = " + std::to_string(materia));
        // The first row is read without a check, so the subject's entregue row must exist; with no
        // row the at call fails.
        return r.rows.at(0).at(0).asInteger();
    }

    QString Ultima() const { return dialogs.shown().isEmpty() ? QString() : dialogs.shown().back().text; }

    // The text colour the grid gives a cell of the sheet.
    QColor Cor(const char* chamada, const char* campo) {
        DataSet& f = dm.Cds_DigitacaoNota;
        // An EXPECT, not an ASSERT: when the call number is missing, the cell is built on whatever
        // record is current.
        EXPECT_TRUE(f.locate("CHAMADA", {Value(std::string(chamada))})) << chamada;
        GridCell cell{f, f.recNo(), f.FieldByName(campo), 0};
        QStyleOptionViewItem option;
        option.palette.setColor(QPalette::Text, Qt::black);
        for (const CellDrawer& d : form->Chamada->cellDrawers())
            d(option, cell);
        return option.palette.color(QPalette::Text);
    }
};

// Before any class is chosen, F2 does nothing and costs no round trip. After choosing História,
// one read fills the header, the 21-column grid of six rows, the lessons, the delivered flags and
// the legend.
TEST_F(StubScreen, F2ShowsTheStubInOneReadWithLessonsFlagsLegendAndRedGrades) {
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F2); }), 0u) << "no class: nothing";
    EXPECT_EQ(Busca(kHistoria), 1u);
    EXPECT_EQ(form->EditIDTURMA->text(), "40");
    EXPECT_EQ(form->LabelSALA->text(), "8A");
    EXPECT_EQ(form->LblMateria->text(), "7 - HISTÓRIA");
    EXPECT_EQ(form->LblTIPONOTA->text(), "PONTO");
    EXPECT_EQ(form->Chamada->model()->columnCount(), 21);
    EXPECT_EQ(dm.Cds_DigitacaoNota.recordCount(), 6);
    EXPECT_EQ(form->EditAP[1]->text(), "12");
    EXPECT_EQ(form->EditAPR->text(), "12");
    EXPECT_EQ(form->EditAPF->text(), "");
    EXPECT_EQ(form->EditAPO->text(), "");
    EXPECT_EQ(form->ComboB[0]->currentText(), "SIM");
    EXPECT_EQ(form->ComboB[2]->currentText(), "NÃO");
    EXPECT_EQ(form->LabelConceito[0]->text(), "25");
    EXPECT_EQ(form->LabelDesc[0]->text(), "Pontos 1º Bimestre");
    // Red means below 60 % of the points: 0.6 × 25 = 15 for a bimester, and 0.6 × 50 = 30 for the
    // total of the two delivered bimesters, so 12 is red. A bimester not delivered is not
    // coloured.
    EXPECT_EQ(Cor("02", "PONTOS1"), QColor(Qt::red)) << "14.9 of 25 at 60 %";
    EXPECT_EQ(Cor("05", "PONTOS1"), QColor(Qt::black)) << "15.0 is the pass mark";
    EXPECT_EQ(Cor("01", "PONTOS3"), QColor(Qt::black)) << "15 of a bimester not delivered";
    EXPECT_EQ(Cor("03", "PONTOST"), QColor(Qt::red)) << "12 of the 50 delivered";

    // The same screen switches to Artes, which has three terms and nothing delivered, so the
    // column count, every flag and the legend must all be rewritten.
    EXPECT_EQ(Busca(kArtes), 1u);
    EXPECT_EQ(form->Chamada->model()->columnCount(), 18) << "three terms with recoveries";
    for (TComboBox* b : form->ComboB)
        EXPECT_EQ(b->currentText(), "NÃO")
            << "nothing delivered in this subject: no flag of the last one stays";
    EXPECT_EQ(form->LabelConceito[0]->text(), "");
    EXPECT_EQ(dialogs.unscripted(), 0);
}

TEST_F(StubScreen, F5DeletesOneBimesterWithItsSemesterAndAnnualRecordsAsOneAction) {
    Busca(kHistoria);
    EXPECT_EQ(ExcluiBimestre(-1), 0u) << "the chooser cancelled: nothing read, nothing deleted";
    EXPECT_EQ(dialogs.shown().size(), 0);

    // This answers the confirmation only; the chooser itself is driven by NoModal.
    dialogs.answer({true});
    EXPECT_EQ(ExcluiBimestre(1), 2u) << "the check's read, then the deletion with the stub's reads";
    EXPECT_TRUE(Ultima().startsWith("Confirma a Exclusão da nota do [[ 2º Bimestre ]] ? \n"));
    EXPECT_TRUE(Ultima().contains("1º Semestre")) << Ultima().toStdString();
    EXPECT_EQ(Codigos(kHistoria), "13414") << "2, R and O gone; 1, 3, 4 of 01 and 1, 4 of 02 stay";
    // Only the 2nd bimester's delivered flag is cleared; the 1st stays set.
    EXPECT_EQ(Entregue(kHistoria, 2), 0);
    EXPECT_EQ(Entregue(kHistoria, 1), 1);
    EXPECT_EQ(form->ComboB[1]->currentText(), "NÃO") << "shown from what the action read back";
    EXPECT_FALSE(dm.Cds_DigitacaoNota.isEmpty());
}

// Filosofia's 4th bimester (item 3) is locked, so F5 only warns and the codes stay 124FR. For
// Artes, item 0 is refused because its grades come from evaluations. Item 1 reaches the
// confirmation, worded in terms, and the No queued for it keeps everything.
TEST_F(StubScreen, F5RefusesLockedBimestersAndThoseWithEvaluationsAndNamesTerms) {
    Busca(kFilosofia);
    ExcluiBimestre(3);
    EXPECT_EQ(Ultima(), "Atenção, Bimestre já Travado e não pode ser Excluido !!!...");
    EXPECT_EQ(Codigos(kFilosofia), "124FR");

    Busca(kArtes);
    ExcluiBimestre(0);
    EXPECT_EQ(Ultima(), "Atenção, Matéria somente pode ser excluida no Lançamento de Avaliação !!!...");
    dialogs.answer({false});
    ExcluiBimestre(1);
    EXPECT_TRUE(Ultima().startsWith("Confirma a Exclusão da nota do [[ 2º Trimestre ]] ? "))
        << Ultima().toStdString();
    EXPECT_EQ(dialogs.unscripted(), 0);
}

// F6 asks once, and a No costs no round trip. A Yes costs two and deletes only the open bimesters,
// so of 124FR only 4FR remains.
TEST_F(StubScreen, F6DeletesEveryOpenBimesterOnlyAndF3RefusesASubjectGradedByEvaluations) {
    Busca(kFilosofia);
    dialogs.answer({false});
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F6); }), 0u);
    EXPECT_EQ(Ultima(), "Confirma a Exclusão de Toda a Matéria digitada ? ");
    EXPECT_EQ(Codigos(kFilosofia), "124FR");
    dialogs.answer({true});
    EXPECT_EQ(roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_F6); }), 2u);
    EXPECT_EQ(Codigos(kFilosofia), "4FR") << "the locked 4th and the semesters stay";

    Busca(kArtes);
    // For Artes, whose grades come from evaluations, F3 only shows a refusal.
    QTest::keyClick(form.get(), Qt::Key_F3);
    EXPECT_EQ(Ultima(), "Atenção, Lançamento somente pode ser feito pela Avaliação !!!...");
}

// First a cut after the request is sent, so F6 cannot learn its outcome and says so. The stored
// codes must be either all before or all after the deletion, and repeating F6 after rereading with
// F2 completes it. Then a cut after the reply to a bimester deletion is recovered without any
// error dialog, and the deletion is stored once.
TEST_F(StubScreen, DeletionsCutOffMidwayAreWholeOrNothingAndGoThroughWhenRepeated) {
    LinkCutter cutter{live.port()};
    AtravesDe(cutter);
    Busca(kFilosofia);
    cutter.cutNextWrites(CutPoint::AfterRequest, 2); // the connection's own retry is cut too
    dialogs.answer({true});
    QTest::keyClick(form.get(), Qt::Key_F6);
    EXPECT_TRUE(Ultima().contains("a conexão caiu antes da confirmação")) << Ultima().toStdString();
    const std::string depoisDoCorte = Codigos(kFilosofia);
    // Whole or nothing: a partial state such as 24FR fails here.
    EXPECT_TRUE(depoisDoCorte == "124FR" || depoisDoCorte == "4FR") << depoisDoCorte;
    Busca(kFilosofia); // as the message asks: F2 shows what is stored
    dialogs.answer({true});
    QTest::keyClick(form.get(), Qt::Key_F6);
    EXPECT_EQ(Codigos(kFilosofia), "4FR");

    Busca(kHistoria);
    // One more cut, so the total reaches 3 with the two above.
    cutter.cutNextWrites(CutPoint::AfterReply);
    dialogs.answer({true});
    ExcluiBimestre(1);
    EXPECT_EQ(cutter.cuts(), 3);
    EXPECT_TRUE(Ultima().startsWith("Confirma a Exclusão")) << "a lost answer is fetched again, unseen";
    EXPECT_EQ(Codigos(kHistoria), "13414");
    EXPECT_EQ(form->ComboB[1]->currentText(), "NÃO");
}

// Own settings keep the test away from the user's settings. The decimal comma is turned off so
// numbers export with a point (20.0, 14.9). The setting is removed right after the export, before
// any assertion can end the test.
TEST_F(StubScreen, CtrlSExportsTheStubAsTheSheetHoldsItWithTheDecimalPointWhenSet) {
    UseOwnSettings();
    QSettings().setValue(kVirgulaDecimalSetting, false);
    const std::filesystem::path pasta = NewTempDir("csv_canhoto");
    const QString arquivo = QString::fromStdString((pasta / "canhoto.csv").string());
    QString sugerido;
    // Replaces the save-as box: it keeps the suggested name and returns the temp path. The comma
    // expression assigns sugerido and then yields arquivo.
    form->arquivosCsv.salvarComo = [&](QWidget*, const QString& sugestao) {
        return sugerido = sugestao, arquivo;
    };
    Busca(kHistoria);
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    QSettings().remove(kVirgulaDecimalSetting);
    EXPECT_TRUE(sugerido.endsWith("Turma 40 - HISTÓRIA - Canhoto.csv")) << sugerido.toStdString();
    EXPECT_TRUE(Ultima().contains("(6 aluno(s))")) << Ultima().toStdString();

    std::ifstream in(arquivo.toStdString(), std::ios::binary);
    const CsvRead lido = ReadCsv(std::string{std::istreambuf_iterator<char>(in), {}});
    std::filesystem::remove_all(pasta);
    // The header plus the six students of the stub.
    ASSERT_EQ(lido.rows.size(), 7u);
    const CsvRow& titulos = lido.rows[0];
    ASSERT_EQ(titulos.size(), 21u) << "every column of the grid";
    EXPECT_EQ(titulos[0], "Nº") << "the call number and the name first";
    EXPECT_EQ(titulos[1], "Descrição");
    EXPECT_EQ(titulos[2], "Codigo");
    // 01: 20 and 18 with its recovery 22 in the first two bimesters, as the sheet holds them.
    const CsvRow& primeiro = lido.rows[1];
    EXPECT_EQ(primeiro[0], "01");
    // 22.0 is searched only from 20.0 onward, so the recovery must come after the grade in the
    // row.
    const auto vinte = std::find(primeiro.begin(), primeiro.end(), "20.0");
    ASSERT_NE(vinte, primeiro.end());
    EXPECT_NE(std::find(vinte, primeiro.end(), "22.0"), primeiro.end());
    EXPECT_EQ(lido.rows[2][0], "02");
    EXPECT_NE(std::find(lido.rows[2].begin(), lido.rows[2].end(), "14.9"), lido.rows[2].end());
    EXPECT_EQ(dialogs.unscripted(), 0);
}

// The stub as Ctrl+S wrote it, read back; the file boxes answer `arquivo`.
struct StubCsv : StubScreen {
    // Each test gets its own temp folder, made when the fixture is constructed and removed in
    // TearDown.
    std::filesystem::path pasta = NewTempDir("csv_canhoto");
    QString arquivo = QString::fromStdString((pasta / "canhoto.csv").string());

    // The decimal setting is removed before the screen exists, so the screen is built with the
    // default.
    void SetUp() override {
        UseOwnSettings();
        QSettings().remove(kVirgulaDecimalSetting);
        StubScreen::SetUp();
        form->arquivosCsv = {[this](QWidget*, const QString&) { return arquivo; },
                             [this](QWidget*) { return arquivo; }};
    }
    void TearDown() override {
        std::filesystem::remove_all(pasta);
        StubScreen::TearDown();
    }
    CsvRows Exporta() {
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        // Binary mode keeps the bytes exactly as written for the CSV reader.
        std::ifstream in(arquivo.toStdString(), std::ios::binary);
        return ReadCsv(std::string{std::istreambuf_iterator<char>(in), {}}).rows;
    }
    int64_t Conta(const std::string& sql) {
        return live.school().storage()->query(sql).rows.at(0).at(0).asInteger();
    }
    // Counts only Ctrl+I, so any preview answer must be queued with NoModal beforehand.
    uint64_t Importa() {
        return roundTripsOf([&] { QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier); });
    }
    // On the import's preview: its rows read into `vistas` (call number, column, held, new,
    // situation), then F3.
    void ConfirmaPrevia(QStringList& vistas) {
        // Preview columns 0, 2, 3, 4 and 5 are joined with |, then F3 on the preview lets the
        // import go on.
        NoModal([&vistas](QWidget* w) {
            auto* grade = w->findChild<QTableWidget*>("GradeImportacao");
            for (int r = 0; r < grade->rowCount(); ++r)
                vistas << QStringList{grade->item(r, 0)->text(), grade->item(r, 2)->text(),
                                      grade->item(r, 3)->text(), grade->item(r, 4)->text(),
                                      grade->item(r, 5)->text()}
                              .join("|");
            QTest::keyClick(w, Qt::Key_F3);
        });
    }
};

// An export read straight back changes nothing, so the import sends nothing and costs no round
// trip, and no preview is driven.
TEST_F(StubCsv, AnUnchangedStubImportsNothing) {
    Busca(kHistoria);
    ASSERT_EQ(Exporta().size(), 7u);
    EXPECT_EQ(Importa(), 0u);
    EXPECT_EQ(Ultima(), "A planilha não muda nada: nada foi enviado ao servidor.");
}

// Five edits and an unknown call number. The preview gives each its verdict, but only 02's value
// is stored: 12,35 is read with a decimal comma and rounded to one place, giving 12.4.
TEST_F(StubCsv, RefusesRowByRowAndStoresTheAcceptedGradesAsOneAction) {
    Busca(kFilosofia); // maximum 25; the 4th bimester locked by the school
    CsvRows linhas = Exporta();
    ASSERT_GE(linhas.size(), 4u);
    const CsvRow& titulos = linhas[0];
    const size_t b1 = std::find(titulos.begin(), titulos.end(), "1º B.") - titulos.begin();
    const size_t b4 = std::find(titulos.begin(), titulos.end(), "4º B.") - titulos.begin();
    ASSERT_LT(b4, titulos.size());
    linhas[1][b1] = "30";    // 01: above the maximum
    linhas[1][b4] = "20";    // 01: a locked bimester
    linhas[2][b1] = "12,35"; // 02: rounded as typed marks are, a new record
    linhas[3][b1] = "10";    // 03: moved to 8B
    // A blank row as wide as the header, with only call number 77 and a 1st-bimester value.
    linhas.push_back(CsvRow(titulos.size()));
    linhas.back()[0] = "77";
    linhas.back()[b1] = "10";
    std::ofstream(arquivo.toStdString(), std::ios::binary) << WriteCsv(linhas);

    QStringList vistas;
    ConfirmaPrevia(vistas);
    EXPECT_EQ(Importa(), 3u) << "F3's check of the evaluations, the one action, the stub read again";
    EXPECT_EQ(vistas,
              (QStringList{"01|1º B.|19,0|30|Atenção, Nota não pode ser Maior !!!...",
                           "01|4º B.|17,0|20|Atenção, Nota já fechada !!!...", "02|1º B.||12,4|ALTERADA",
                           "03|1º B.||10|Atenção, Aluno(a) fora da turma: sem nota neste canhoto !!!...",
                           "77||||Atenção, Chamada [[ 77 ]] não encontrada !!!..."}))
        << vistas.join("\n").toStdString();
    EXPECT_EQ(Ultima(), "Importação gravada: 1 valor(es).");
    // 12.4 is compared within a tolerance rather than for equality.
    EXPECT_EQ(
        Conta("SELECT COUNT(*) FROM notas WHERE ID_MATERIA = 8 AND ID_ALUNO = 502 AND BIMESTRE = '1' AND "
              "ABS(PONTOS - 12.4) < 0.0001"),
        1);
    // Neither refused value reached storage.
    EXPECT_EQ(
        Conta("SELECT COUNT(*) FROM notas WHERE ID_MATERIA = 8 AND ID_ALUNO = 501 AND BIMESTRE IN ('1', '4') "
              "AND PONTOS IN (30, 20)"),
        0);
    EXPECT_EQ(dialogs.unscripted(), 0);
}

// A concept stub reads back unchanged: the letters as stored, whatever their case in the file.
TEST_F(StubCsv, AnUnchangedConceptStubImportsNothing) {
    Busca(kDesenho);
    CsvRows linhas = Exporta();
    ASSERT_GE(linhas.size(), 3u);
    const size_t b1 = std::find(linhas[0].begin(), linhas[0].end(), "1º B.") - linhas[0].begin();
    ASSERT_LT(b1, linhas[0].size());
    EXPECT_EQ(linhas[1][b1], "B");
    EXPECT_EQ(linhas[2][b1], "A");
    // Only the letter's case changes, so the import must send nothing.
    linhas[1][b1] = "b";
    std::ofstream(arquivo.toStdString(), std::ios::binary) << WriteCsv(linhas);
    EXPECT_EQ(Importa(), 0u);
    EXPECT_EQ(Ultima(), "A planilha não muda nada: nada foi enviado ao servidor.");
}

// Desenho is graded by concepts. Z is not a school concept, the 2nd bimester is locked, the 3rd
// has no concept, 03 moved out and 77 is unknown. " b " is accepted as B over 02's A, and "a"
// creates 05's 4th-bimester record as A.
TEST_F(StubCsv, RefusesConceptsRowByRowAndStoresTheAcceptedOnesAsOneAction) {
    Busca(kDesenho); // concepts A and B; the 2nd bimester locked, the 3rd without its concept
    CsvRows linhas = Exporta();
    ASSERT_GE(linhas.size(), 6u);
    const CsvRow& titulos = linhas[0];
    auto coluna = [&](const char* titulo) {
        return size_t(std::find(titulos.begin(), titulos.end(), titulo) - titulos.begin());
    };
    const size_t b1 = coluna("1º B."), b2 = coluna("2º B."), b3 = coluna("3º B."), b4 = coluna("4º B.");
    ASSERT_LT(b4, titulos.size());
    ASSERT_EQ(linhas[4][0], "05");
    linhas[1][b1] = "Z";   // 01: no concept of the school
    linhas[1][b2] = "B";   // 01: a locked bimester
    linhas[2][b1] = " b "; // 02: A becomes B
    linhas[2][b3] = "A";   // 02: the bimester has no concept
    linhas[3][b1] = "B";   // 03: moved to 8B
    linhas[4][b4] = "a";   // 05: a new record
    linhas.push_back(CsvRow(titulos.size()));
    linhas.back()[0] = "77";
    linhas.back()[b1] = "A";
    std::ofstream(arquivo.toStdString(), std::ios::binary) << WriteCsv(linhas);

    QStringList vistas;
    ConfirmaPrevia(vistas);
    EXPECT_EQ(Importa(), 2u) << "the one action and the stub read again; no check of evaluations";
    EXPECT_EQ(vistas,
              (QStringList{"01|1º B.|B|Z|Atenção, Conceito Inválido !!!...",
                           "01|2º B.|A|B|Atenção, Nota já fechada !!!...", "02|1º B.|A|B|ALTERADA",
                           "02|3º B.||A|Atenção, o Conceito do bimestre não foi definido !!!...",
                           "03|1º B.||B|Atenção, Aluno(a) fora da turma: sem nota neste canhoto !!!...",
                           "05|4º B.||A|ALTERADA", "77||||Atenção, Chamada [[ 77 ]] não encontrada !!!..."}))
        << vistas.join("\n").toStdString();
    EXPECT_EQ(Ultima(), "Importação gravada: 2 valor(es).");
    // Every stored concept row of subject 10 in 8A, with its TIPONOTA. 503 keeps its A because the
    // B typed for 03 was refused.
    const QueryResult r =
        live.school().storage()->query("SELECT ID_ALUNO, BIMESTRE, PONTOC, TIPONOTA FROM notas WHERE "
                                       "ID_TURMA = 40 AND ID_MATERIA = 10 ORDER BY "
                                       "ID_ALUNO, BIMESTRE");
    QStringList gravadas;
    for (const auto& row : r.rows)
        gravadas << QString::fromStdString(row.at(0).asString() + " " + row.at(1).asString() + " " +
                                           row.at(2).asString() + " " + row.at(3).asString());
    EXPECT_EQ(gravadas, (QStringList{"501 1 B C", "501 2 A C", "502 1 B C", "503 1 A C", "505 4 A C"}))
        << gravadas.join("\n").toStdString();
    // 02 shows B because the stub was read again after the action.
    ASSERT_TRUE(dm.Cds_DigitacaoNota.locate("CHAMADA", {Value(std::string("02"))}));
    EXPECT_EQ(dm.Cds_DigitacaoNota.FieldByName("PONTOC1").asString(), "B") << "the stub read again";
    EXPECT_EQ(dialogs.unscripted(), 0);
}

// Grades are stored with the server only: an import while it is gone is refused, waits nowhere,
// and leaves none of the file to a later save; imported again once it is back, it is stored.
TEST_F(StubCsv, AnImportWithTheServerGoneIsRefusedAndLeavesNothingBehind) {
    // The journal is a local of this test, so the data module's pointer to it is cleared at the
    // end before it is destroyed.
    Journal journal((pasta / "pendentes.db").string());
    dm.journal = &journal;
    TakeResumeToken();
    Busca(kDesenho);
    CsvRows linhas = Exporta();
    ASSERT_GE(linhas.size(), 3u);
    const size_t b1 = std::find(linhas[0].begin(), linhas[0].end(), "1º B.") - linhas[0].begin();
    ASSERT_LT(b1, linhas[0].size());
    linhas[2][b1] = "B"; // 02: A becomes B
    std::ofstream(arquivo.toStdString(), std::ios::binary) << WriteCsv(linhas);
    auto conceito02 = [&] {
        return live.school()
            .storage()
            ->query("SELECT PONTOC FROM notas WHERE ID_MATERIA = 10 AND ID_ALUNO = 502 AND BIMESTRE = '1'")
            .rows.at(0)
            .at(0)
            .asString();
    };
    // The server stops after the edited file is written, so the failure comes only from the
    // import.
    live.stop();
    // The preview is confirmed before the import meets the stopped server.
    NoModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_F3); });
    QTest::keyClick(form.get(), Qt::Key_I, Qt::ControlModifier);
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.shown().back().kind, DialogKind::Error);
    EXPECT_TRUE(Ultima().startsWith("Atenção, a conexão com o servidor caiu")) << Ultima().toStdString();
    EXPECT_TRUE(Ultima().contains("só são gravadas com o servidor: nada da importação ficou pendente"))
        << Ultima().toStdString();
    EXPECT_EQ(journal.count(JournalEntry::Estado::Pendente), 0);
    EXPECT_EQ(dm.Cds_Notas.changeCount(), 0) << "nothing left for a later save to carry";
    EXPECT_EQ(form->Chamada->model()->rowCount(), 0) << "the stub is read again with F2";
    EXPECT_EQ(conceito02(), "A");

    // A new server serves the same school data, and the connection is pointed at its port.
    const std::unique_ptr<TcpServer> denovo = LiveSchool::serve(live.school().school());
    ReconnectTo(denovo->port());
    Busca(kDesenho);
    ASSERT_TRUE(dm.Cds_DigitacaoNota.locate("CHAMADA", {Value(std::string("02"))}));
    EXPECT_EQ(dm.Cds_DigitacaoNota.FieldByName("PONTOC1").asString(), "A");
    NoModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_F3); });
    // The same file now stores 02's B in two round trips: the action and the stub read again.
    EXPECT_EQ(Importa(), 2u);
    EXPECT_EQ(Ultima(), "Importação gravada: 1 valor(es).");
    EXPECT_EQ(conceito02(), "B");
    EXPECT_EQ(dialogs.unscripted(), 0);
    dm.journal = nullptr;
}

} // namespace
} // namespace cadernal::testing

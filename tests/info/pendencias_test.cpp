/*
 * Runs the pending-entries panel TFrmPendencias on a fixture school as teacher 103, on Friday
 * 17/04/2026 at 15:00, opening each entry through AbrePendencia as the application does. The tests
 * check the listed rows, colours, total and server round trips. They also check that Enter opens
 * the right screen standing on the entry, and that the panel then reloads and keeps its row.
 * QuandoPronta installs a handler that inspects the screen that opens and closes it. A
 * parameterized suite repeats this for each kind of entry, reading controls by object name through
 * Mostrado.
 */
#include "info/frm_pendencias.h"

#include "app/abre_pendencia.h"
#include "attendance/frm_digitacao_presenca.h"
#include "classroom/class_header.h"
#include "tests/info/screen_test_support.h"
#include "tests/ui/modal_steps.h"
#include "ui/data/flag_colours.h"
#include "ui/input_controls.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <ostream>
#include <utility>
#include <vector>

namespace cadernal::testing {
namespace {

// Teacher 103's week of missing_school.sql, on Friday 17/04/2026 in the afternoon.
struct PainelPendencias : ScreenTest {
    std::unique_ptr<TFrmPendencias> form;

    // Loads the fixture, then logs in and fixes the clock, so every test sees the same week.
    void SetUp() override {
        ScreenTest::SetUp();
        live.school().loadFixture("missing_school.sql");
        ComoProfessor(103, "qwe456");
        Agora(Day(2026, 4, 17), DateTime::fromTime(15, 0, 0));
    }

    // The panel receives the opening action as a callback; here it forwards to AbrePendencia with
    // the data module, so Enter reaches the real screens.
    void Abre() {
        form = std::make_unique<TFrmPendencias>(
            dm, [this](const Pendencia& p, QWidget* owner) { AbrePendencia(dm, p, owner); });
    }

    // Texts of every column of row r, in order: deadline, room, subject, bimester, day, kind,
    // description.
    QStringList Linha(int r) const {
        QStringList textos;
        for (int c = 0; c < form->GradePendencias->columnCount(); ++c)
            textos << form->GradePendencias->item(r, c)->text();
        return textos;
    }
};

TEST_F(PainelPendencias, ListsTheUnmarkedLessonAndTheMissingContentByDeadlineInOneRoundTrip) {
    // Building the panel costs exactly one server round trip for the whole list.
    EXPECT_EQ(roundTripsOf([&] { Abre(); }), 1u);
    ASSERT_EQ(form->GradePendencias->rowCount(), 2) << dialogs.texts().join("|").toStdString();
    // 9A's content is due with the 1st bimester (overdue since 14/04), 6A's lesson with the 2nd.
    EXPECT_EQ(Linha(0), (QStringList{"14/04/2026", "9A", "MATEMÁTICA", "1º", "14/04/2026", "Conteúdo",
                                     "Conteúdo não lançado"}));
    EXPECT_EQ(Linha(1), (QStringList{"30/06/2026", "6A", "LÍNGUA PORTUGUESA", "2º", "16/04/2026", "Presença",
                                     "Presença não lançada"}));
    // The deadline already past, 14/04, is painted red; the one still ahead is yellow.
    EXPECT_EQ(form->GradePendencias->item(0, 0)->background().color(), CoresFlag::Vermelho);
    EXPECT_EQ(form->GradePendencias->item(1, 0)->background().color(), CoresFlag::Amarelo);
    EXPECT_EQ(form->LblTotal->text(), "2 pendência(s), a mais urgente primeiro.");
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(PainelPendencias, EnterOpensTheAttendanceAtTheLessonDay) {
    Abre();
    Mostra(*form);
    ASSERT_EQ(form->GradePendencias->rowCount(), 2);
    // Down moves to the second entry, 6A's lesson of 16/04.
    QTest::keyClick(form->GradePendencias, Qt::Key_Down);
    struct {
        QString turma, periodo, data, aula;
    } visto;
    // When the attendance screen shows, the handler records the header's class and bimester, the
    // lesson day and lesson number, then rejects the dialog so Enter returns.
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
    // Opening also leaves the shared selection on the entry's subject.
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
                     // Inside the opened screen, F2 begins editing, the queued Yes confirms F3's
                     // save and F10 leaves; the data panel is off while editing and on again once
                     // saved.
                     QTest::keyClick(tela, Qt::Key_F2);
                     aberta = !tela->PainelDados->isEnabled();
                     dialogs.answer({true});
                     QTest::keyClick(tela, Qt::Key_F3);
                     gravada = tela->PainelDados->isEnabled();
                     QTest::keyClick(tela, Qt::Key_F10);
                     // Rejects only if F10 did not close the screen, so the handler always returns
                     // to the panel.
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
    // Marks 6A's lesson of 16/04 and adds the contents of 9A's 14/04 and 6A's 16/04, clearing both
    // entries the week owes.
    live.school().execute(
        "INSERT INTO presenca VALUES (23, 1, 1, 20, 1, 1, '01', '2', '2026-04-16T00:00:00.000', "
        "1, 0, 0, 1, 0)");
    live.school().execute("INSERT INTO conteudo VALUES (22, 1, 1, 21, 2, '1', '2026-04-14T00:00:00.000', "
                          "'Equações', 0, NULL, 1, 0), "
                          "(23, 1, 1, 20, 1, '2', '2026-04-16T00:00:00.000', 'Poesia', 0, NULL, 1, 0)");
    Abre();
    EXPECT_EQ(form->GradePendencias->rowCount(), 0);
    EXPECT_EQ(form->LblTotal->text(), "Nada falta lançar.");
    // With no rows the open action is disabled, so Enter opens nothing.
    EXPECT_FALSE(form->ActAbrir->isEnabled());
}

// What a control of an opened screen shows: a label's or a box's text, a list's chosen item, a
// grid's first cell on the record its dataset stands on.
QString Mostrado(QWidget* tela, const QString& nome) {
    // findChild gives null when no control has that name; every cast then fails and the fallback
    // text names the control.
    QWidget* w = tela->findChild<QWidget*>(nome);
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* g = dynamic_cast<DBGrid*>(w)) {
        DataSet* ds = g->dataSource()->dataSet();
        if (!ds->active() || ds->isEmpty())
            return "(vazia)";
        // recNo counts from 1 and model rows from 0.
        return g->model()->index(ds->recNo() - 1, 0).data().toString();
    }
    return "(sem " + nome + ")";
}

// Enter on one kind of entry opens its screen standing on the entry's class, period and day.
struct Posicionamento {
    // Also becomes the test's name suffix.
    const char* nome;
    const char* ajuste; // fixture rows that make the entry owed ("" for the week as it is)
    const char* tipo;   // the panel's word for the kind
    const char* tela;   // the screen's objectName
    std::vector<std::pair<QString, QString>> mostra; // control → what it shows
};

// Lets googletest print a case by its name rather than its raw bytes.
void PrintTo(const Posicionamento& p, std::ostream* os) {
    *os << p.nome;
}

// Combines the panel fixture with a Posicionamento parameter.
struct EnterNaPendencia : PainelPendencias, ::testing::WithParamInterface<Posicionamento> {};

TEST_P(EnterNaPendencia, OpensTheScreenStandingOnTheEntry) {
    const Posicionamento& caso = GetParam();
    // An empty ajuste leaves the week as loaded.
    if (*caso.ajuste)
        live.school().execute(caso.ajuste);
    Abre();
    Mostra(*form);
    int linha = -1;
    // Takes the first row whose kind column, 5, matches the case.
    for (int r = 0; r < form->GradePendencias->rowCount() && linha < 0; ++r)
        if (Linha(r).at(5) == caso.tipo)
            linha = r;
    ASSERT_GE(linha, 0) << "no entry of the kind: " << dialogs.texts().join("|").toStdString();
    // The current row starts at 0, so Down pressed linha times lands on the entry, as the assert
    // after checks.
    for (int r = 0; r < linha; ++r)
        QTest::keyClick(form->GradePendencias, Qt::Key_Down);
    ASSERT_EQ(form->GradePendencias->currentRow(), linha);
    QStringList visto;
    // Matches the opened screen by objectName; the handler reads each listed control, then rejects
    // the dialog to return to the panel.
    QuandoPronta([&](QWidget* w) { return w->objectName() == caso.tela; },
                 [&](QWidget* w) {
                     for (const auto& [controle, texto] : caso.mostra)
                         visto << controle + "=" + Mostrado(w, controle);
                     static_cast<QDialog*>(w)->reject();
                 });
    QTest::keyClick(form->GradePendencias, Qt::Key_Return);
    QStringList esperado;
    for (const auto& [controle, texto] : caso.mostra)
        esperado << controle + "=" + texto;
    EXPECT_EQ(visto, esperado) << visto.join("; ").toStdString() << "\n"
                               << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(form->GradePendencias->currentRow(), linha) << "back on the panel, on the same entry";
}

// Each case is named by nome; its ajuste SQL makes that kind owed, except Conteudo, which the week
// already owes.
INSTANTIATE_TEST_SUITE_P(
    PainelPendencias, EnterNaPendencia,
    ::testing::Values(
        // 9A's content of Tuesday 14/04, in the 1st bimester.
        Posicionamento{"Conteudo",
                       "",
                       "Conteúdo",
                       "TFrmConteudo",
                       {{"EditIDTURMA", "21"},
                        {"LblMateria", "MATEMÁTICA"},
                        {"ComboBIMESTRE", "1º BIMESTRE"},
                        {"DbGradeData", "14/04/2026"}}},
        // A test of 6A's 2nd bimester that its student has not taken.
        Posicionamento{
            "Avaliacao",
            "INSERT INTO avaliacao_distribuida (ID, ID_EMPRESA, ID_EXERCICIO, ID_TURMA, ID_MATERIA, "
            "BIMESTRE, NOMECLATURAAV1, AVALIACAO1, FECHADO, LANCADO, STATUS) VALUES "
            "(24, 1, 1, 20, 1, '2', 'T1', 5, 0, 0, 0)",
            "Avaliação",
            "TFrmNotasAvaliacao",
            {{"EditIDTURMA", "20"},
             {"LblMateria", "LÍNGUA PORTUGUESA"},
             {"ComboBIMESTRE", "2º Bimestre"},
             {"Chamada", "01"}}},
        // 9A's 1st bimester, over, its evaluations not carried to the stub.
        Posicionamento{"Fechamento",
                       "UPDATE avaliacao_distribuida SET LANCADO = 0 WHERE ID = 21",
                       "Fechamento",
                       "TFrmFechamentoAvaliacao",
                       {{"ComboBIMESTRE", "1º Bimestre ou Trimestre"}, {"DBGrid1", "21"}}},
        // 6A's 1st bimester closed, its stub not delivered.
        Posicionamento{
            "Canhoto",
            "UPDATE entregue SET BIMESTRE1 = 0 WHERE ID = 20",
            "Canhoto",
            "TFrmNotas",
            {{"EditIDTURMA", "20"}, {"LabelSALA", "6A"}, {"LblMateria", "1 - LÍNGUA PORTUGUESA"}}}),
    [](const ::testing::TestParamInfo<Posicionamento>& info) { return std::string(info.param.nome); });

} // namespace
} // namespace cadernal::testing

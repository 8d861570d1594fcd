/*
 * Drives the teacher's delivery screen, whose grid lists each room's bimester end dates, launch
 * and delivery flags and lock dates. The grid colours those cells by state and by today's date.
 * AbreEm sets the clock before building and showing the form, so each case opens a fresh screen
 * with its own today. Sala locates a room's record and returns its record number, which the cell
 * and row lookups use. The last tests cover a teacher with no classes and a stopped server.
 */
#include "info/frm_entrega_professor.h"

#include "tests/info/screen_test_support.h"
#include "ui/data/flag_colours.h"

#include <QLabel>

namespace cadernal::testing {
namespace {

struct EntregaProfessor : ScreenTest {
    std::unique_ptr<TFrmEntregaProfessor> form;
    DataSet& ds = dm.Cds_EntregueProfessor;

    // The clock is fixed before the form is built, so the colours are compared against the date
    // the case chose.
    void AbreEm(DateTime hoje) {
        Agora(hoje, DateTime::fromTime(9, 0, 0));
        form = std::make_unique<TFrmEntregaProfessor>(dm);
        Mostra(*form);
    }
    // The record of a room.
    int Sala(const char* sala) {
        EXPECT_TRUE(ds.locate("SALA", {Value(sala)})) << sala;
        // The record number counts from 1, so row lookups subtract 1 from it.
        return ds.recNo();
    }
};

TEST_F(EntregaProfessor, DeliveryDatesByStateAndToday) {
    // An end date that has passed with nothing delivered is red; the end date itself, or a missing
    // end date, is yellow; a delivered bimester is green. Flag columns use the same colours, 0 red
    // and 1 green. Text is white on red and green and black on yellow.
    const QColor verde = CoresFlag::Verde, vermelho = CoresFlag::Vermelho, amarelo = CoresFlag::Amarelo;
    // Bimester 1 ends on 17/04/2026; 5A delivered it on 25/04, 5B did not; no bimester 2 end date yet.
    const struct {
        const char* caso;
        DateTime hoje;
        const char* sala;
        const char* campo;
        QColor fundo;
        QColor texto;
    } cases[] = {
        {"ended yesterday, not delivered", Day(2026, 4, 18), "5B", "DATATRAVADO1", vermelho, Qt::white},
        {"ends today, not delivered", Day(2026, 4, 17), "5B", "DATATRAVADO1", amarelo, Qt::black},
        {"delivered", Day(2026, 4, 18), "5A", "DATATRAVADO1", verde, Qt::white},
        {"no end date yet", Day(2026, 4, 18), "5A", "DATATRAVADO2", amarelo, Qt::black},
        {"end date", Day(2026, 4, 18), "5B", "DATAFIN_1B", verde, Qt::white},
        {"launch flag 0", Day(2026, 4, 18), "5B", "BIMESTRE1", vermelho, Qt::white},
        {"delivery flag 1", Day(2026, 4, 18), "5A", "TRAVADO1", verde, Qt::white},
    };
    // Each case reopens the form, since today is fixed when the form is built.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        AbreEm(c.hoje);
        const CoresCelula cores = CoresDe(*form->DbGrade, Sala(c.sala), c.campo);
        EXPECT_EQ(cores.fundo, c.fundo);
        EXPECT_EQ(cores.texto, c.texto);
    }
}

TEST_F(EntregaProfessor, ColumnsTextsAndLegend) {
    AbreEm(Day(2026, 4, 18));
    ASSERT_EQ(ds.recordCount(), 2);
    EXPECT_TRUE(form->DbGrade->hasFocus());
    const QAbstractItemModel* model = form->DbGrade->model();
    QStringList titulos;
    for (int coluna = 0; coluna < model->columnCount(); ++coluna)
        titulos << model->headerData(coluna, Qt::Horizontal).toString();
    // The first seven headers cover the room, the subject and bimester 1, then the next bimester's
    // end date. There are 18 columns in all, with 4º Tr. at index 16.
    EXPECT_EQ(titulos.mid(0, 7), QStringList({"Sala", "Nome da Matéria", "Dt. Final", "1º B", "1º Tr.",
                                              "Dt. Trav.", "Dt. Final"}));
    EXPECT_EQ(titulos.size(), 18);
    EXPECT_EQ(titulos[16], "4º Tr.");

    const int linha = Sala("5A") - 1;
    // Flags show as SIM or NÃO and dates as day/month/year.
    EXPECT_EQ(model->index(linha, 4).data().toString(), "SIM");
    EXPECT_EQ(model->index(linha, 5).data().toString(), "25/04/2026");
    EXPECT_EQ(model->index(Sala("5B") - 1, 3).data().toString(), "NÃO");

    // Only labels with text are kept, which leaves the legend's three texts in order.
    QStringList legenda;
    for (const QLabel* label : form->findChild<QWidget*>("Legenda")->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            legenda << label->text();
    EXPECT_EQ(legenda, QStringList({"Diário a Entregar e [[ NÃO VENCIDO ]]",
                                    "Diário a Entregar e [[ VENCIDO ]]", "Diário Entregar para a Escola"}));
}

TEST_F(EntregaProfessor, ATeacherWithoutClassesSeesAnEmptyGrid) {
    // Teacher 103 has no classes: the data set still opens, the grid has no rows and no dialog is
    // raised.
    ComoProfessor(103, "qwe456");
    AbreEm(Day(2026, 4, 18));
    EXPECT_TRUE(ds.active());
    EXPECT_EQ(form->DbGrade->model()->rowCount(), 0);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(EntregaProfessor, AServerThatIsGoneIsReported) {
    // With the server stopped the form still opens; it shows one dialog starting with Servidor
    // desconectado and leaves the grid empty.
    live.stop();
    AbreEm(Day(2026, 4, 18));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.texts().front().startsWith("Servidor desconectado"))
        << dialogs.texts().front().toStdString();
    EXPECT_EQ(form->DbGrade->model()->rowCount(), 0);
}

} // namespace
} // namespace cadernal::testing

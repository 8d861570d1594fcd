/*
 * Drives TFrmHorarioProfessor, a teacher's weekly timetable grid, through a fixture that fixes the
 * clock and opens the form, then reads the grid back as a map of filled cells or as painted
 * pixels. The tests check that the opening shift follows the time of day and that F2 rebuilds the
 * grid for the shift chosen in ComboTURNO. They also check the headings and sizes, that Sunday
 * rows are left out while the last row's room is painted green, and that rows with lessons grow
 * with the font.
 */
#include "info/frm_horario_professor.h"

#include "tests/info/screen_test_support.h"
#include "ui/data/flag_colours.h"
#include "ui/input_controls.h"

#include <QHeaderView>
#include <QTableWidget>

#include <map>

namespace cadernal::testing {
namespace {

// The filled cells of the grid by (period, weekday column), both from 1.
using Celulas = std::map<std::pair<int, int>, QString>;

struct HorarioProfessor : ScreenTest {
    std::unique_ptr<TFrmHorarioProfessor> form;

    // Fixes the clock at the given time on 16/03/2026 before building the form, since the opening
    // shift depends on the time; calling it again destroys the previous form and opens a new one.
    void AbreAs(DateTime hora) {
        Agora(Day(2026, 3, 16), hora);
        form = std::make_unique<TFrmHorarioProfessor>(dm);
        Mostra(*form);
    }
    // Walks the 6 periods by 6 weekday columns and keeps only the non-empty texts under 1-based
    // keys; the grid must hold an item in every cell, as each one is read directly.
    Celulas Preenchidas() const {
        Celulas celulas;
        for (int linha = 0; linha < 6; ++linha)
            for (int coluna = 0; coluna < 6; ++coluna)
                if (const QString texto = form->GradeHorario->item(linha, coluna)->text(); !texto.isEmpty())
                    celulas[{linha + 1, coluna + 1}] = texto;
        return celulas;
    }
    // Reads what was actually painted rather than the item's data: grabs the viewport as an image
    // and samples a pixel 2,2 inside the cell's rect; linha and coluna are 1-based like Celulas.
    QColor FundoPintado(int linha, int coluna) const {
        QTableWidget* grade = form->GradeHorario;
        const QImage image = grade->viewport()->grab().toImage();
        return image.pixelColor(grade->visualItemRect(grade->item(linha - 1, coluna - 1)).topLeft() +
                                QPoint(2, 2));
    }
};

// Noon itself is still morning and one second past it is afternoon; 18:00:01 is already night.
// Each case reopens the form and also checks that the shift combo has focus.
TEST_F(HorarioProfessor, OpensOnTheShiftOfTheTimeOfDay) {
    const QString lp = "5A   \nANA\nLP", mat = "5B   \nANA\nMAT";
    const struct {
        DateTime hora;
        const char* turno;
        Celulas celulas;
    } cases[] = {
        // (2, 3) and (4, 4) have no shift letter: they show under every shift.
        {DateTime::fromTime(12, 0, 0), "MATUTINO", {{{1, 1}, lp}, {{2, 3}, lp}, {{4, 4}, mat}}},
        {DateTime::fromTime(12, 0, 1), "VESPERTINO", {{{2, 3}, lp}, {{3, 2}, mat}, {{4, 4}, mat}}},
        {DateTime::fromTime(18, 0, 1), "NOTURNO", {{{2, 3}, lp}, {{4, 4}, mat}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turno);
        AbreAs(c.hora);
        EXPECT_EQ(form->ComboTURNO->currentText(), c.turno);
        EXPECT_TRUE(form->ComboTURNO->hasFocus());
        EXPECT_EQ(Preenchidas(), c.celulas);
    }
}

TEST_F(HorarioProfessor, HeadingsAndWidths) {
    AbreAs(DateTime::fromTime(8, 0, 0));
    QTableWidget* grade = form->GradeHorario;
    EXPECT_EQ(grade->horizontalHeaderItem(0)->text(), "SEGUNDA");
    EXPECT_EQ(grade->horizontalHeaderItem(5)->text(), "SÁBADO");
    EXPECT_EQ(grade->verticalHeaderItem(0)->text(), "1ºHR.");
    EXPECT_EQ(grade->verticalHeaderItem(5)->text(), "6ºHR.");
    EXPECT_EQ(grade->verticalHeader()->width(), 46);
    EXPECT_EQ(grade->columnWidth(3), 97);
    EXPECT_GE(grade->rowHeight(4), 50);
}

TEST_F(HorarioProfessor, F2RebuildsForTheChosenShift) {
    AbreAs(DateTime::fromTime(8, 0, 0));
    form->ComboTURNO->setCurrentText("VESPERTINO");
    QTest::keyClick(form.get(), Qt::Key_F2);
    EXPECT_EQ(
        Preenchidas(),
        (Celulas{{{2, 3}, "5A   \nANA\nLP"}, {{3, 2}, "5B   \nANA\nMAT"}, {{4, 4}, "5B   \nANA\nMAT"}}));
    form->ComboTURNO->setCurrentText("NOTURNO");
    QTest::keyClick(form.get(), Qt::Key_F2);
    EXPECT_EQ(Preenchidas(), (Celulas{{{2, 3}, "5A   \nANA\nLP"}, {{4, 4}, "5B   \nANA\nMAT"}}));
}

// Logs in as teacher 103, whose data holds a Sunday row for period 3 that must not appear in the
// grid.
TEST_F(HorarioProfessor, SundaySkippedAndTheLastRowsRoomGreen) {
    ComoProfessor(103, "qwe456");
    AbreAs(DateTime::fromTime(7, 30, 0));
    EXPECT_EQ(Preenchidas(), (Celulas{{{1, 1}, "5A   \nCIDA\nLP"}, {{2, 2}, "5B   \nCIDA\nMAT"}}))
        << "the DOM row of period 3 is not shown";
    // The rows end on that Sunday entry of room 5A: its room is the green one.
    EXPECT_EQ(FundoPintado(1, 1), CoresFlag::Verde);
    EXPECT_EQ(FundoPintado(2, 2), CoresFlag::Vermelho);
    EXPECT_EQ(FundoPintado(1, 2), QColor(255, 255, 225)) << "an empty cell keeps the information background";
}

// The new font is followed by F2, so the rows are laid out again with it when the grid is rebuilt.
TEST_F(HorarioProfessor, ALargerFontRaisesTheRowsWithLessons) {
    AbreAs(DateTime::fromTime(8, 0, 0));
    QFont font = form->GradeHorario->font();
    font.setPixelSize(30);
    form->GradeHorario->setFont(font);
    QTest::keyClick(form.get(), Qt::Key_F2);
    EXPECT_GE(form->GradeHorario->rowHeight(0), 90) << "three lines of 30 pixels";
    EXPECT_EQ(form->GradeHorario->rowHeight(2), 50) << "a row without lessons keeps it";
}

} // namespace
} // namespace cadernal::testing

/*
 * Tests three form routines. ColoreFormulario gives the window a white background, gives input
 * controls a green background with black text and removes their frames, and leaves buttons alone.
 * GridStyleFromName maps style names and falls back to Gradient for empty or unknown names.
 * EnterTab is tested on plain Qt widgets through an event filter that passes it every key press.
 * Enter in an edit moves to the next control. In a grid it walks the columns, then the next row,
 * and skips hidden columns. Other keys reach the control unchanged.
 */
#include "ui/colours.h"
#include "ui/form_routines.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace cadernal {
namespace {

TEST(ColoreFormulario, WhiteFormWithMoneyGreenFlatInputControls) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new QLineEdit;
    auto* combo = new QComboBox;
    auto* editableCombo = new QComboBox;
    editableCombo->setEditable(true);
    auto* memo = new QPlainTextEdit;
    auto* date = new QDateEdit;
    auto* button = new QPushButton("F10-&Sair");
    for (QWidget* w : std::initializer_list<QWidget*>{edit, combo, editableCombo, memo, date, button})
        layout->addWidget(w);
    // Saved so the test can show that ColoreFormulario leaves the button's palette unchanged.
    const QColor buttonBefore = button->palette().color(QPalette::Button);

    ColoreFormulario(&form);

    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::white));
    for (QWidget* w : std::initializer_list<QWidget*>{edit, combo, editableCombo, memo, date}) {
        SCOPED_TRACE(w->metaObject()->className());
        // The editable combo and the date edit are coloured too, not only the plain edit.
        EXPECT_EQ(ControlColours::of(w).background, QColor(192, 220, 192));
        EXPECT_EQ(ControlColours::of(w).text, QColor(Qt::black));
    }
    EXPECT_FALSE(edit->hasFrame());
    EXPECT_FALSE(combo->hasFrame());
    EXPECT_EQ(memo->frameShadow(), QFrame::Plain);
    EXPECT_EQ(button->palette().color(QPalette::Button), buttonBefore);
}

TEST(EstiloGrade, StyleNames) {
    // The empty name and the unknown "gdsOutro" both fall back to Gradient.
    const std::pair<const char*, GridDrawingStyle> cases[] = {
        {"gdsGradient", GridDrawingStyle::Gradient}, {"gdsClassic", GridDrawingStyle::Classic},
        {"gdsThemed", GridDrawingStyle::Themed},     {"", GridDrawingStyle::Gradient},
        {"gdsOutro", GridDrawingStyle::Gradient},
    };
    for (const auto& [name, style] : cases)
        EXPECT_EQ(GridStyleFromName(name), style) << name;
}

// A screen whose controls are plain Qt widgets and which runs EnterTab on every
// key its controls see.
class PlainForm : public ::testing::Test, public QObject {
protected:
    // The fixture is its own QObject so it can act as the event filter on every control. The model
    // has 2 rows and 3 columns.
    void SetUp() override {
        model.setRowCount(2);
        model.setColumnCount(3);
        grid->setModel(&model);
        auto* layout = new QVBoxLayout(&form);
        for (QWidget* w : std::initializer_list<QWidget*>{first, grid, second}) {
            layout->addWidget(w);
            w->installEventFilter(this);
        }
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    bool eventFilter(QObject*, QEvent* event) override {
        // Only key presses reach EnterTab, which makes the cast valid. When EnterTab returns true,
        // the control never sees the key.
        return event->type() == QEvent::KeyPress && EnterTab(&form, static_cast<QKeyEvent*>(event));
    }

    QWidget form;
    QStandardItemModel model;
    QLineEdit* first = new QLineEdit;
    QTableView* grid = new QTableView;
    QLineEdit* second = new QLineEdit;
};

TEST_F(PlainForm, EnterInAnEditMovesToTheNextControl) {
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

TEST_F(PlainForm, OtherKeysAreLeftToTheControl) {
    first->setFocus();
    QTest::keyClick(first, Qt::Key_A);
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(first->text(), "a");
}

TEST_F(PlainForm, EnterInTheGridWalksTheColumnsThenTheNextRow) {
    grid->setFocus();
    grid->setCurrentIndex(model.index(0, 0));
    // Starting at (0,0) the walk goes (0,1), (0,2), (1,0), (1,1), (1,2). From the last cell it
    // goes back to (1,0), so it stays in the last row, and the focus never leaves the grid.
    const std::pair<int, int> expected[] = {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 0}};
    for (const auto& [row, column] : expected) {
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->currentIndex().row(), row);
        EXPECT_EQ(grid->currentIndex().column(), column);
        EXPECT_EQ(QApplication::focusWidget(), grid);
    }
}

TEST_F(PlainForm, EnterInTheGridSkipsHiddenColumns) {
    grid->setColumnHidden(1, true);
    grid->setFocus();
    grid->setCurrentIndex(model.index(0, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    // Column 1 is hidden, so Enter from (0,0) goes straight to (0,2).
    EXPECT_EQ(grid->currentIndex(), model.index(0, 2));
}

TEST(EnterTab, LeavesTheGridKeyUnconsumed) {
    QWidget form;
    QStandardItemModel model(2, 2);
    auto* grid = new QTableView(&form);
    grid->setModel(&model);
    grid->setFocus();
    grid->setCurrentIndex(model.index(0, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // EnterTab returns false for the grid yet has already moved the current cell to (0,1), so the
    // caller lets the event go on.
    EXPECT_FALSE(EnterTab(&form, &enter));
    EXPECT_EQ(grid->currentIndex(), model.index(0, 1));
}

} // namespace
} // namespace cadernal

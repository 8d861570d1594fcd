#include "ui/colours.h"
#include "ui/input_controls.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace cadernal {
namespace {

// A form holding one control of each kind, in tab order, shown and active.
class ControlsForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&form);
        for (QWidget* w : controls())
            layout->addWidget(w);
        combo->addItems({"A", "B"});
        dbCombo->addItems({"A", "B"});
        lookup->addItems({"A", "B"});
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QList<QWidget*> controls() { return {edit, combo, dbEdit, dbCombo, lookup, memo, last}; }

    void focus(QWidget* w)
    {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w);
    }

    QWidget form;
    TEdit* edit = new TEdit;
    TComboBox* combo = new TComboBox;
    TDBEdit* dbEdit = new TDBEdit;
    TDBComboBox* dbCombo = new TDBComboBox;
    TDBLookupComboBox* lookup = new TDBLookupComboBox;
    TDBMemo* memo = new TDBMemo;
    TEdit* last = new TEdit;
};

bool operator==(const ControlColours& x, const ControlColours& y)
{
    return x.background == y.background && x.text == y.text;
}

TEST_F(ControlsForm, EveryKindIsLightYellowWhileFocusedAndGetsItsOwnColoursBack)
{
    focus(last);
    const ControlColours own{QColor(10, 20, 30), QColor(Qt::blue)};
    for (QWidget* w : controls())
        own.applyTo(w);
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo), static_cast<QWidget*>(dbEdit),
                       static_cast<QWidget*>(dbCombo), static_cast<QWidget*>(lookup), static_cast<QWidget*>(memo)}) {
        SCOPED_TRACE(w->metaObject()->className());
        focus(w);
        EXPECT_TRUE((ControlColours::of(w) == ControlColours{Cores::Foco, Qt::black}));
        focus(last);
        EXPECT_TRUE(ControlColours::of(w) == own);
    }
}

TEST_F(ControlsForm, EnterMovesForwardAndEscBackInTabOrder)
{
    struct Step {
        QWidget* from;
        Qt::Key key;
        QWidget* to;
    };
    const Step steps[] = {
        {edit, Qt::Key_Return, combo},   {combo, Qt::Key_Enter, dbEdit},  {dbEdit, Qt::Key_Return, dbCombo},
        {dbCombo, Qt::Key_Return, lookup}, {lookup, Qt::Key_Return, memo}, {last, Qt::Key_Escape, memo},
        {lookup, Qt::Key_Escape, dbCombo}, {dbEdit, Qt::Key_Escape, combo}, {edit, Qt::Key_Escape, last},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(QStringLiteral("%1 key %2").arg(step.from->metaObject()->className()).arg(step.key).toStdString());
        focus(step.from);
        QTest::keyClick(step.from, step.key);
        EXPECT_EQ(QApplication::focusWidget(), step.to);
    }
}

TEST_F(ControlsForm, MemoKeepsEnterAsALineBreak)
{
    focus(memo);
    QTest::keyClicks(memo, "ab");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "c");
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->toPlainText(), "ab\nc");
}

TEST_F(ControlsForm, AControlWithItsOwnKeyHandlerKeepsTheFocus)
{
    QList<int> handled;
    edit->setKeyHandler([&](QKeyEvent* event) { handled.append(event->key()); });
    focus(edit);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(handled, (QList<int>{Qt::Key_Return, Qt::Key_Escape, Qt::Key_X}));
    EXPECT_EQ(edit->text(), "x");
}

TEST_F(ControlsForm, DisabledAndHiddenControlsAreSkipped)
{
    combo->setEnabled(false);
    dbEdit->hide();
    focus(edit);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dbCombo);
}

TEST_F(ControlsForm, SetFonteEmphasisesInAColourOrGoesBackToPlainBlack)
{
    edit->setFonte(Qt::red);
    EXPECT_TRUE(edit->font().bold() && edit->font().italic());
    EXPECT_EQ(ControlColours::of(edit).text, QColor(Qt::red));
    edit->setFonte();
    EXPECT_FALSE(edit->font().bold() || edit->font().italic());
    EXPECT_EQ(ControlColours::of(edit).text, QColor(Qt::black));
}

} // namespace
} // namespace cadernal

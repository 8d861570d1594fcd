/*
 * Tests the input controls on a real, shown and active window. While a control has the focus it
 * shows Cores::Foco with black text, and when the focus leaves it gets back the colours last set
 * on it. Enter moves forward and Esc back in tab order. The file also covers key handlers, line
 * breaks in the memo, skipping of disabled and hidden controls, and setFonte. ControlsForm builds
 * one control of each kind. focus() moves the focus, runs the event queue and checks where the
 * focus landed. ShowingFocus scans every top-level window so a test can check that exactly one
 * control looks focused.
 */
#include "ui/colours.h"
#include "ui/input_controls.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace cadernal {
namespace {

// A form holding one control of each kind, in tab order, shown and active.
class ControlsForm : public ::testing::Test {
protected:
    // The controls are created with new in their initializers. Adding them to a layout on `form`
    // makes `form` their parent, so it deletes them.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&form);
        for (QWidget* w : controls())
            layout->addWidget(w);
        combo->addItems({"A", "B"});
        dbCombo->addItems({"A", "B"});
        lookup->addItems({"A", "B"});
        form.show();
        form.activateWindow();
        // Focus events arrive only in an active window. A failed ASSERT in SetUp skips the test
        // body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // The same order as the layout: the order that Enter and Esc walk.
    QList<QWidget*> controls() { return {edit, combo, dbEdit, dbCombo, lookup, memo, last}; }

    void focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        // Lets the FocusOut and FocusIn handlers run before the check. A failed ASSERT here
        // returns from this helper only, not from the calling test.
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

// Compares only background and text, which is all these tests set. Used inside EXPECT_TRUE.
bool operator==(const ControlColours& x, const ControlColours& y) {
    return x.background == y.background && x.text == y.text;
}

TEST_F(ControlsForm, EveryKindIsLightYellowWhileFocusedAndGetsItsOwnColoursBack) {
    // Moves the focus to `last` first, so no tested control has the focus when its own colours are
    // applied. `last` is left out of the loop because the focus leaves each control for it.
    focus(last);
    const ControlColours own{QColor(10, 20, 30), QColor(Qt::blue)};
    for (QWidget* w : controls())
        own.applyTo(w);
    for (QWidget* w :
         {static_cast<QWidget*>(edit), static_cast<QWidget*>(combo), static_cast<QWidget*>(dbEdit),
          static_cast<QWidget*>(dbCombo), static_cast<QWidget*>(lookup), static_cast<QWidget*>(memo)}) {
        SCOPED_TRACE(w->metaObject()->className());
        focus(w);
        EXPECT_TRUE((ControlColours::of(w) == ControlColours{Cores::Foco, Qt::black}));
        focus(last);
        EXPECT_TRUE(ControlColours::of(w) == own);
    }
}

// The controls on screen that show the focus colours (a part of a control that only
// inherits them, as the memo's text area, is not counted again).
QList<QWidget*> ShowingFocus() {
    // Null-safe because a top-level window has no parent widget. The parent check drops a child,
    // such as the memo's text area, whose parent already shows the focus colours.
    const auto shows = [](const QWidget* w) {
        return w != nullptr && ControlColours::of(w).background == Cores::Foco;
    };
    QList<QWidget*> showing;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->isVisible() && shows(w) && !shows(w->parentWidget()))
                showing.append(w);
        }
    }
    return showing;
}

TEST_F(ControlsForm, WalkingWithKeysOnlyTheFocusedControlShowsTheFocusColours) {
    focus(edit);
    for (QWidget* next :
         {static_cast<QWidget*>(combo), static_cast<QWidget*>(dbEdit), static_cast<QWidget*>(dbCombo),
          static_cast<QWidget*>(lookup), static_cast<QWidget*>(memo)}) {
        // Sends Return to whichever widget has the focus, so each step starts where the previous
        // one left off.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), next);
        EXPECT_EQ(ShowingFocus(), QList<QWidget*>{next}) << next->metaObject()->className();
    }
    focus(last);
    EXPECT_EQ(ShowingFocus(), QList<QWidget*>{last});
}

TEST_F(ControlsForm, AScreenRecolouringAFocusedControlSeesItsColoursAfterTheFocusLeaves) {
    focus(memo);
    const ControlColours writing{QColor(255, 255, 225), Qt::black};
    // Set while the memo has the focus: the new colours are kept but not shown yet.
    memo->setColours(writing);
    EXPECT_EQ(ControlColours::of(memo).background, Cores::Foco) << "still the focused control";
    focus(last);
    EXPECT_TRUE(ControlColours::of(memo) == writing);
    // Set while the memo has no focus: the colours show at once.
    memo->setColours({Cores::Zebra, Qt::black});
    EXPECT_EQ(ControlColours::of(memo).background, Cores::Zebra);
}

// A dialog whose first box got the focus before it was shown, as the screens do: the
// box is told twice that it has the focus (before and when the window turns active).
class PreFocusedDialog : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(first);
        layout->addWidget(second);
        for (TEdit* e : {first, second})
            ControlColours{Cores::Zebra, Qt::black}.applyTo(e);
        // Focus set before the dialog is shown, so the box gets a focus event now and another when
        // the window turns active.
        first->setFocus();
    }

    void showActive() {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // A failed ASSERT here returns only from showActive. The calling test continues.
        ASSERT_EQ(QApplication::focusWidget(), first);
    }

    QDialog dialog;
    TEdit* first = new TEdit;
    TEdit* second = new TEdit;
};

TEST_F(PreFocusedDialog, TheBoxGetsItsOwnColoursBackWhenTheFocusMovesOn) {
    showActive();
    EXPECT_EQ(ControlColours::of(first).background, Cores::Foco);
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), second);
    EXPECT_EQ(ControlColours::of(first).background, Cores::Zebra);
    EXPECT_EQ(ShowingFocus(), QList<QWidget*>{second});
}

// Leaving the first box opens a modal window (as the class box opens the subject
// picker) that moves the focus on its own when it closes.
TEST_F(PreFocusedDialog, AWindowOpenedWhileTheFocusLeavesLeavesOneControlColoured) {
    auto* extra = new TEdit;
    ControlColours{Cores::Zebra, Qt::black}.applyTo(extra);
    // Added after `second`, so with the picker out of the way Shift+Tab from `extra` goes back to
    // another box.
    dialog.layout()->addWidget(extra);
    struct OpensPicker : QObject {
        TEdit* target;
        explicit OpensPicker(TEdit* t) : target(t) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            // Only a FocusOut caused by Tab opens the picker, so the moves made by activation and
            // setFocus do not open it again.
            if (event->type() == QEvent::FocusOut &&
                static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason) {
                QDialog picker(static_cast<QWidget*>(watched)->window());
                auto* ok = new QPushButton("OK", &picker);
                QObject::connect(ok, &QPushButton::clicked, &picker, &QDialog::accept);
                // The queued click is delivered only once exec's nested event loop runs, so the
                // modal picker closes by itself.
                QMetaObject::invokeMethod(ok, &QPushButton::click, Qt::QueuedConnection);
                picker.exec();
                target->setFocus();
            }
            // Returning false still lets `first` handle its own FocusOut and restore its colours.
            return false;
        }
    } opensPicker(extra);
    first->installEventFilter(&opensPicker);
    showActive();
    QTest::keyClick(first, Qt::Key_Tab);
    // Removed so that later Tab presses do not open the picker again.
    first->removeEventFilter(&opensPicker);
    // A window manager gives the activation back to the dialog; the offscreen platform does not.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_EQ(QApplication::focusWidget(), extra);
    EXPECT_EQ(ControlColours::of(first).background, Cores::Zebra);
    EXPECT_EQ(ShowingFocus(), QList<QWidget*>{extra});
    // Shift+Tab away from `extra` must leave it with its own colours.
    QTest::keyClick(extra, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(ControlColours::of(extra).background, Cores::Zebra);
}

TEST_F(ControlsForm, EnterMovesForwardAndEscBackInTabOrder) {
    struct Step {
        QWidget* from;
        Qt::Key key;
        QWidget* to;
    };
    // Key_Enter (on the keypad) behaves like Return. Esc from the first control, `edit`, wraps
    // round to the last one, `last`.
    const Step steps[] = {
        {edit, Qt::Key_Return, combo},     {combo, Qt::Key_Enter, dbEdit},  {dbEdit, Qt::Key_Return, dbCombo},
        {dbCombo, Qt::Key_Return, lookup}, {lookup, Qt::Key_Return, memo},  {last, Qt::Key_Escape, memo},
        {lookup, Qt::Key_Escape, dbCombo}, {dbEdit, Qt::Key_Escape, combo}, {edit, Qt::Key_Escape, last},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(QStringLiteral("%1 key %2")
                         .arg(step.from->metaObject()->className())
                         .arg(step.key)
                         .toStdString());
        // Each step focuses its starting control, so a failed step does not throw off the steps
        // after it.
        focus(step.from);
        QTest::keyClick(step.from, step.key);
        EXPECT_EQ(QApplication::focusWidget(), step.to);
    }
}

TEST_F(ControlsForm, MemoKeepsEnterAsALineBreak) {
    focus(memo);
    QTest::keyClicks(memo, "ab");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "c");
    EXPECT_EQ(QApplication::focusWidget(), memo);
    // Return adds a newline here instead of moving on, so the text is "ab\nc".
    EXPECT_EQ(memo->toPlainText(), "ab\nc");
}

TEST_F(ControlsForm, AControlWithItsOwnKeyHandlerKeepsTheFocus) {
    QList<int> handled;
    // With a handler installed, Return and Escape no longer move the focus. The handler sees all
    // three keys, and X still types "x", so the handler does not swallow keys.
    edit->setKeyHandler([&](QKeyEvent* event) { handled.append(event->key()); });
    focus(edit);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(handled, (QList<int>{Qt::Key_Return, Qt::Key_Escape, Qt::Key_X}));
    EXPECT_EQ(edit->text(), "x");
}

TEST_F(ControlsForm, DisabledAndHiddenControlsAreSkipped) {
    combo->setEnabled(false);
    dbEdit->hide();
    focus(edit);
    QTest::keyClick(edit, Qt::Key_Return);
    // The disabled combo and the hidden dbEdit are both skipped, so Return from `edit` lands on
    // dbCombo.
    EXPECT_EQ(QApplication::focusWidget(), dbCombo);
}

TEST_F(ControlsForm, SetFonteEmphasisesInAColourOrGoesBackToPlainBlack) {
    edit->setFonte(Qt::red);
    EXPECT_TRUE(edit->font().bold() && edit->font().italic());
    EXPECT_EQ(ControlColours::of(edit).text, QColor(Qt::red));
    // With no colour argument, setFonte clears bold and italic and sets black text.
    edit->setFonte();
    EXPECT_FALSE(edit->font().bold() || edit->font().italic());
    EXPECT_EQ(ControlColours::of(edit).text, QColor(Qt::black));
}

} // namespace
} // namespace cadernal

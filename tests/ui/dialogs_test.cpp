/*
 * Checks that a ScriptedDialogs replaces Dialogs::instance() for as long as it lives. It records
 * each box shown (kind, title, text and answer) and answers questions in order from its script.
 * When it is destroyed it puts back the instance that came before it, so nested ones unwind like a
 * stack. ConfirmTwice plays the part of screen code that only talks to the singleton.
 */
#include "ui/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace cadernal {
namespace {

// What a screen does: a warning, then two questions.
bool ConfirmTwice() {
    Dialogs& dialogs = Dialogs::instance();
    dialogs.warning("Atenção", "Atenção, Turma não Encontrada !!!...");
    return dialogs.question("Confirmação", "Atenção, Confirma a Digitação ? ") &&
           dialogs.question("Confirmação", "Atenção, Confirma a Exclusão ? ");
}

TEST(ScriptedDialogs, RecordsEveryBoxAndAnswersFromTheScript) {
    ScriptedDialogs dialogs;
    // The warning uses up no answer, so the first question gets true and the second false, and the
    // && result is false.
    dialogs.answer({true, false});
    EXPECT_FALSE(ConfirmTwice());
    ASSERT_EQ(dialogs.shown().size(), 3);
    EXPECT_EQ(dialogs.shown()[0].kind, DialogKind::Warning);
    EXPECT_EQ(dialogs.shown()[0].title, "Atenção");
    EXPECT_EQ(dialogs.shown()[1].kind, DialogKind::Question);
    EXPECT_TRUE(dialogs.shown()[1].answer);
    EXPECT_FALSE(dialogs.shown()[2].answer);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Atenção, Turma não Encontrada !!!...", "Atenção, Confirma a Digitação ? ",
                           "Atenção, Confirma a Exclusão ? "}));
    EXPECT_EQ(dialogs.unscripted(), 0);
}

TEST(ScriptedDialogs, AnUnscriptedQuestionIsAnsweredNoAndCounted) {
    ScriptedDialogs dialogs;
    // With no script the first question is answered no, so && skips the second question and only
    // one is counted.
    EXPECT_FALSE(ConfirmTwice());
    EXPECT_EQ(dialogs.unscripted(), 1);
}

TEST(ScriptedDialogs, PutsThePreviousInstanceBackWhenItEnds) {
    Dialogs* before = &Dialogs::instance();
    {
        ScriptedDialogs outer;
        {
            ScriptedDialogs inner;
            EXPECT_EQ(&Dialogs::instance(), &inner);
        }
        EXPECT_EQ(&Dialogs::instance(), &outer);
    }
    EXPECT_EQ(&Dialogs::instance(), before);
    // With no scripted instance in place, the default is the message-box implementation.
    EXPECT_NE(dynamic_cast<MessageBoxDialogs*>(before), nullptr);
}

} // namespace
} // namespace cadernal

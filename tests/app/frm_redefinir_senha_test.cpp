/*
 * Tests the password change screen against a live school where teacher 101's password is "abc123".
 * open fills the three boxes before confirming, and accepts asks the server whether a password now
 * holds. Refusals must leave the password unchanged, clear the right boxes and move focus. A
 * confirmed change closes the screen. An observer on Cds_Senha changes the password between the
 * check and the change, to show the server's own refusal. A stopped server is reported while the
 * screen stays open.
 */
#include "app/frm_redefinir_senha.h"
#include "server/login_context.h"
#include "tests/support/data_module_fixture.h"
#include "ui/input_controls.h"
#include "ui/scripted_dialogs.h"

#include <QAction>

#include <gtest/gtest.h>

namespace cadernal::testing {
namespace {

// "Mudança de Senha" for teacher 101 (password "abc123") logged in on a live school.
class PasswordChange : public DataModuleTest {
protected:
    // The boxes are filled directly, so confirm runs on exactly these texts.
    std::unique_ptr<TFrmRedefinirSenha> open(const QString& atual, const QString& nova,
                                             const QString& confirma) {
        auto form = std::make_unique<TFrmRedefinirSenha>(dm, nullptr);
        form->show();
        form->EditSENHA->setText(atual);
        form->EditSENHANOVA->setText(nova);
        form->EditSENHANOVA1->setText(confirma);
        return form;
    }
    // Triggers the same action the confirm button and its shortcut use.
    void confirm(TFrmRedefinirSenha& form) { form.findChild<QAction*>("ActConfirmar")->trigger(); }
    // Asks the server, not the screen, so it shows what was really stored.
    bool accepts(const std::string& password) { return dm.Cds_Dados_VerificaSenha(101, password); }

    ScriptedDialogs dialogs;
};

struct Refusal {
    const char* name;
    QString atual, nova, confirma;
    QString message;     // empty: nothing shown
    QStringList emptied; // boxes cleared
    // Compared with the focused widget's objectName.
    const char* focus;   // the box with the focus afterwards
};

TEST_F(PasswordChange, RefusalsKeepThePasswordAndClearTheirBoxes) {
    const Refusal cases[] = {
        {"empty current password", "", "nova12", "nova12", "", {}, "EditSENHA"},
        {"wrong current password",
         "errada",
         "nova12",
         "nova12",
         "Atenção, Senha Atual não confere !!!...",
         {"EditSENHA"},
         "EditSENHA"},
        {"new passwords differ",
         "abc123",
         "nova12",
         "nova13",
         "Atenção, Senha não confere !!!...",
         {"EditSENHANOVA", "EditSENHANOVA1"},
         "EditSENHANOVA"},
        {"empty new password",
         "abc123",
         "",
         "",
         "Atenção, a Nova Senha não pode ficar em branco !!!...",
         {"EditSENHANOVA", "EditSENHANOVA1"},
         "EditSENHANOVA"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const auto form = open(c.atual, c.nova, c.confirma);
        // Each case starts with focus in the current-password box, the same for every case.
        form->EditSENHA->setFocus();
        // Dialogs pile up across cases, so only those shown after this point belong to this case.
        const int shown = dialogs.shown().size();
        confirm(*form);
        EXPECT_EQ(dialogs.texts().mid(shown), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        const std::pair<TEdit*, QString> typed[] = {
            {form->EditSENHA, c.atual}, {form->EditSENHANOVA, c.nova}, {form->EditSENHANOVA1, c.confirma}};
        for (const auto& [box, text] : typed)
            EXPECT_EQ(box->text(), c.emptied.contains(box->objectName()) ? QString() : text)
                << box->objectName().toStdString();
        EXPECT_EQ(form->focusWidget()->objectName(), c.focus);
        EXPECT_TRUE(form->isVisible());
    }
    // After every refusal the original password still works.
    EXPECT_TRUE(accepts("abc123"));
}

TEST_F(PasswordChange, ConfirmedChangeReplacesThePasswordAndCloses) {
    const auto form = open("abc123", "nova12", "nova12");
    EXPECT_EQ(form->windowTitle(), "Mudança de Senha");
    EXPECT_EQ(form->EditSENHANOVA->maxLength(), 6);
    EXPECT_EQ(form->EditSENHANOVA1->echoMode(), QLineEdit::Password);
    confirm(*form);
    EXPECT_EQ(dialogs.texts(), QStringList{"Atenção, Senha alterada com Sucesso ..."});
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(accepts("nova12"));
    EXPECT_FALSE(accepts("abc123"));
}

// Gives teacher 101 another password on the server, as the administrator does, the moment the
// password row the screen fetches arrives: after the current password was checked, before the change.
struct AdministratorMeanwhile : DataSetObserver {
    explicit AdministratorMeanwhile(TestSchool& school) : school(school) {}
    void dataSetEvent(DataSet&, const DataEvent& event) override {
        // Fires when Cds_Senha opens, which the test's setup says is after the current password
        // was checked and before the change is written.
        if (event.kind == DataEventKind::Opened)
            school.school().setPassword(101, "admin1");
    }
    TestSchool& school;
};

TEST_F(PasswordChange, TheServersRefusalIsShownInItsWordsAndTheScreenStays) {
    AdministratorMeanwhile administrator(live.school());
    dm.Cds_Senha.addObserver(&administrator);
    const auto form = open("abc123", "nova12", "nova12");
    confirm(*form);
    // Detached right after the one confirmation, so no later open of Cds_Senha changes the
    // password again.
    dm.Cds_Senha.removeObserver(&administrator);
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Acesso negado: a senha atual não confere; a senha não foi alterada."});
    EXPECT_TRUE(form->isVisible());
    // The administrator's password stands, and the screen's new one was never stored.
    EXPECT_TRUE(accepts("admin1"));
    EXPECT_FALSE(accepts("nova12"));
}

TEST_F(PasswordChange, AServerThatIsGoneIsReportedAndTheScreenStays) {
    const auto form = open("abc123", "nova12", "nova12");
    // The form opens while the server is up; only the confirmation meets the stopped server.
    live.stop();
    confirm(*form);
    EXPECT_EQ(dialogs.texts(), QStringList{"Atenção, Servidor desconectado !!!..."});
    EXPECT_TRUE(form->isVisible());
}

} // namespace
} // namespace cadernal::testing

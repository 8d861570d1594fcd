/*
 * Checks that the demo logins README.md gives actually work. ReadmeLogins reads the README named
 * by CADERNAL_README and extracts school, teachers and passwords from two paragraphs with regular
 * expressions. It fails the test if either paragraph is missing or they disagree. The fixture
 * fixes the clock and fills a live server with the demo school. Each login is then typed into the
 * login screen, which must accept it without a dialog.
 */
#include "app/frm_senha.h"
#include "common/date_time.h"
#include "server/login_context.h"
#include "server/tdm.h"
#include "tests/app/login_environment.h"
#include "ui/input_controls.h"
#include "ui/scripted_dialogs.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace cadernal::testing {
namespace {

// One demo login as README.md gives it.
struct DemoLogin {
    QString escola;
    QString usuario;
    QString senha;
};

// The logins of both places of README.md that give them ("Two commands" and "Demo
// logins"); the test fails when either is missing or they disagree.
std::vector<DemoLogin> ReadmeLogins() {
    QFile file(QStringLiteral(CADERNAL_README));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << CADERNAL_README;
        return {};
    }
    // simplified() folds line breaks and repeated blanks into single spaces, so the patterns match
    // paragraphs wrapped across lines.
    const QString text = QString::fromUtf8(file.readAll()).simplified();
    // Capture 1 is the school, 2 to 4 the teachers and 5 to 7 their passwords, in that order.
    const QRegularExpression twoCommands(
        R"(Log in with school (\d+), year = the current calendar year, user \(teacher\) (\d+), (\d+) or (\d+) )"
        R"(with password (\w+), (\w+) or (\w+))");
    const QRegularExpression security(
        R"(school (\d+), the current year, teachers (\d+), (\d+) and (\d+) with )"
        R"(passwords `(\w+)`, `(\w+)` and `(\w+)`)");
    const QRegularExpressionMatch first = twoCommands.match(text);
    const QRegularExpressionMatch second = security.match(text);
    if (!first.hasMatch() || !second.hasMatch()) {
        ADD_FAILURE() << "README.md no longer gives the demo logins where this test reads them";
        return {};
    }
    // Index 0 is the whole match and differs between paragraphs, so only the captures are
    // compared.
    EXPECT_EQ(first.capturedTexts().mid(1), second.capturedTexts().mid(1)) << "the two paragraphs disagree";
    std::vector<DemoLogin> logins;
    for (int teacher = 0; teacher < 3; ++teacher)
        logins.push_back({first.captured(1), first.captured(2 + teacher), first.captured(5 + teacher)});
    return logins;
}

// What scripts/demo gives a teacher: the demo school of today behind a server, both
// hosts of CLIENTE.INI on it.
class DemoSchoolLogin : public ::testing::Test {
protected:
    void SetUp() override {
        // The README says "the current calendar year", so the clock is fixed in 2026 to match the
        // "2026" typed below.
        Clock::fix(DateTime(DateTime::fromDate(2026, 3, 9).days(), DateTime::fromTime(10, 30, 0).msecs()));
        live.school().school().initDemo();
        env.pointIniAt(live);
    }
    void TearDown() override {
        // The fixed clock and the login context are global, so both are reset before the next
        // test.
        Clock::release();
        Login().reset();
    }

    LiveSchool live{false};
    TDM dm;
    LoginEnvironment env;
    ScriptedDialogs dialogs;
};

TEST_F(DemoSchoolLogin, TheReadmesLoginsAreTypedIntoTheLoginAndAccepted) {
    const std::vector<DemoLogin> logins = ReadmeLogins();
    ASSERT_EQ(logins.size(), 3u);
    for (const DemoLogin& login : logins) {
        SCOPED_TRACE(login.usuario.toStdString());
        TFrmSenha form(dm, env.ambiente(), nullptr);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_EQ(QApplication::focusWidget(), form.EditESCOLA);
        // Types school, year, teacher and password in turn and confirms, starting from the focused
        // school box.
        TypeAndConnect({login.escola, "2026", login.usuario, login.senha});
        EXPECT_EQ(form.EditSENHA->text(), login.senha) << "the password box took it whole";
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
        EXPECT_EQ(form.pConfirmou, 1);
        EXPECT_EQ(Login().idProfessor, login.usuario.toInt());
        EXPECT_EQ(Login().nomeEscola, "ESCOLA ESTADUAL MODELO");
    }
}

} // namespace
} // namespace cadernal::testing

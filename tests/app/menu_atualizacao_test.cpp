/*
 * Starts the main window against an update scene and checks how the startup update check leads to
 * the login window or skips it. Each test publishes a program with a date and a good or missing
 * signature, scripts any yes/no answer, and then waits up to 30 seconds for the window to hide or
 * the login to show. SetUp queues a ModalScript step that records the login window and closes it
 * at once through its BitBtn2. A ShowCounter on Panel1 counts how often the update panel appears,
 * and TearDown expects the scene's programs to have stopped.
 */
#include "app/menu_digitacao.h"
#include "server/tdm.h"
#include "tests/app/login_environment.h"
#include "tests/app/update_scene.h"
#include "ui/scripted_dialogs.h"

#include <QEvent>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace cadernal::testing {
namespace {

using Signature = UpdateScene::Signature;

// Counts the times a widget is shown.
class ShowCounter final : public QObject {
public:
    int shown = 0;

protected:
    // Returns false so the show event still reaches the widget.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

// The main window with a data module and the program's folder and settings pointed at an
// update scene; a login window that shows is recorded and abandoned.
class MenuUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.failure().isEmpty()) << scene.failure().toStdString();
        scene.writeSettings(*settings);
        // The installed "antigo" program is what later publications are compared against.
        scene.install("antigo", Day(10, 8));
        script.whenShown("FrmSenha", [this](QWidget* login) {
            loginShown = true;
            // Clicking BitBtn2 lets startup run to its end without a real login.
            login->findChild<QPushButton*>("BitBtn2")->click();
        });
    }
    void TearDown() override { EXPECT_TRUE(scene.stopPrograms()); }

    std::unique_ptr<TMenuDigitacao> startUp() {
        MenuDigitacaoSetup setup;
        setup.dm = &dm;
        // Fixed identity and an end hook that does nothing, so ending the program only hides the
        // window.
        setup.ambiente = {scene.folder(), settings, [] { return QStringLiteral("FFEE0011"); }, [] {}};
        auto window = std::make_unique<TMenuDigitacao>(std::move(setup));
        window->show();
        // The filter is installed after show(), so only later shows of the panel are counted.
        window->Panel1->installEventFilter(&panelShows);
        // A zero interval makes TimeCabeca fire on the next pass of the event loop.
        window->TimeCabeca->setInterval(0);
        return window;
    }

    UpdateScene scene;
    QTemporaryDir settingsFolder;
    std::shared_ptr<QSettings> settings =
        std::make_shared<QSettings>(settingsFolder.filePath("settings.ini"), QSettings::IniFormat);
    TDM dm;
    ScriptedDialogs dialogs;
    ModalScript script;
    ShowCounter panelShows;
    bool loginShown = false;
};

TEST_F(MenuUpdate, DecliningTheUpdateEndsTheProgramWithoutTheLogin) {
    scene.publish(UpdateScene::RunningProgram("novo"), Day(11, 8), Signature::Good);
    // A "no" to the update question ends the program before the login.
    dialogs.answer({false});
    const auto window = startUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 30000));
    EXPECT_EQ(dialogs.texts(), QStringList{"Atenção, Existe atualizações no Sistema. Deseja atualizar ? "});
    EXPECT_FALSE(loginShown);
    EXPECT_EQ(panelShows.shown, 0);
    // Only the running program file remains: declining copies nothing.
    EXPECT_EQ(scene.files(), QStringList{"cadernal"});
}

TEST_F(MenuUpdate, ARefusedUpdateIsLoggedInThePanelAndTheLoginFollows) {
    // The missing signature makes the copy refused after the user agrees.
    scene.publish(UpdateScene::RunningProgram("novo"), Day(11, 8), Signature::Missing);
    dialogs.answer({true});
    const auto window = startUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loginShown && !window->isVisible(); }, 30000));
    EXPECT_EQ(window->Memo1->toPlainText().toStdString(),
              "COMEÇANDO A ATUALIZAÇÃO:\n"
              "===================\n"
              "Deletanto [ cadernal3 ] !!!...\n"
              "Copiando [ cadernal2 ] !!!...\n"
              "Atualização recusada [ cadernal2 ]: assinatura ausente !!!...");
    // The panel showed once for the log, then was hidden before the login.
    EXPECT_EQ(panelShows.shown, 1);
    EXPECT_TRUE(window->Panel1->isHidden());
    // The refused copy leaves the installed program unchanged.
    EXPECT_EQ(scene.read("cadernal"), UpdateScene::RunningProgram("antigo"));
}

TEST_F(MenuUpdate, WithoutAnUpdateTheLoginFollowsSilently) {
    // This publication does not count as an update, so no question, box or panel appears.
    scene.publish(UpdateScene::RunningProgram("novo"), Day(10, 20), Signature::Good);
    const auto window = startUp();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loginShown; }, 30000));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(panelShows.shown, 0);
}

} // namespace
} // namespace cadernal::testing

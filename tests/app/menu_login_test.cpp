#include "app/link_watch.h"
#include "app/menu_digitacao.h"
#include "app/pending_saves.h"
#include "info/frm_pendencias.h"
#include "journal/journal.h"
#include "server/login_context.h"
#include "server/tdm.h"
#include "tests/app/login_environment.h"
#include "tests/support/empty_save.h"
#include "ui/input_controls.h"
#include "ui/ribbon.h"
#include "ui/scripted_dialogs.h"
#include "wire/message_codec.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace cadernal::testing {
namespace {

// A 1366×768 display that is never switched.
class WideDisplay final : public DisplayResolution {
public:
    QSize current() const override { return {1366, 768}; }
    bool change(int, int) override { return false; }
};

// The main window with the login over a live small school; the messages and
// subjects screens are stand-ins that record their opening and close at once.
class MenuLogin : public ::testing::Test {
protected:
    void SetUp() override { env.pointIniAt(live); }
    void TearDown() override { Login().reset(); }

    std::unique_ptr<TMenuDigitacao> create() {
        MenuDigitacaoSetup setup;
        setup.display = std::make_unique<WideDisplay>();
        for (const char* action : {"ActCorreioProfessor", "ActEntregueProfessor"})
            setup.screens.push_back({action,
                                     action,
                                     [this, action](QWidget* owner) {
                                         opened << action;
                                         auto screen = std::make_unique<QDialog>(owner);
                                         QTimer::singleShot(0, screen.get(), &QDialog::accept);
                                         return screen;
                                     },
                                     {}});
        // The panel of missing records is the real one: it decides itself whether it has anything to show.
        setup.screens.push_back({"ActPendencias",
                                 "TFrmPendencias",
                                 [this](QWidget* owner) {
                                     auto panel = std::make_unique<TFrmPendencias>(
                                         dm, [](const Pendencia&, QWidget*) {}, owner);
                                     QObject::connect(panel.get(), &QDialog::finished,
                                                      [this] { opened << "ActPendencias"; });
                                     QTimer::singleShot(0, panel.get(), &QDialog::accept);
                                     return panel;
                                 },
                                 {}});
        setup.dm = &dm;
        setup.ambiente = env.ambiente();
        auto window = std::make_unique<TMenuDigitacao>(std::move(setup));
        window->show();
        return window;
    }

    // Answers the next login window with the teacher's id and password.
    void logInAs(const QString& teacher, const QString& password) {
        script.whenShown("FrmSenha", [=](QWidget* login) {
            login->findChild<TEdit*>("EditESCOLA")->setText("1");
            login->findChild<TEdit*>("EditANO")->setText("2026");
            login->findChild<TEdit*>("EditLOGIN")->setText(teacher);
            login->findChild<TEdit*>("EditSENHA")->setText(password);
            login->findChild<QPushButton*>("BitBtn1")->click();
        });
    }

    // Fires the start-up timer now and waits until the login's follow-up ran: the timer's
    // slot runs the login and the screens after it in nested loops, so once the condition
    // is seen (between two event batches of the outer loop) the slot has returned.
    void startUp(TMenuDigitacao& window) {
        window.TimeCabeca->setInterval(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return script.pending() == 0 && !window.TimeCabeca->isActive(); }));
    }

    LiveSchool live;
    TDM dm;
    LoginEnvironment env;
    ScriptedDialogs dialogs;
    ModalScript script;
    QStringList opened;
};

TEST_F(MenuLogin, StartUpLogsInThenShowsTheTeacherTheSchoolPictureMessagesAndSubjects) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(env.folder.filePath("1.jpg")));
    const auto window = create();
    EXPECT_EQ(window->RbMenuPrincipal->caption(), "Menu Principal - Cadernal");
    EXPECT_EQ(window->LblNomedaEscola->text(), "NOME DA ESCOLA");
    logInAs("101", "abc123");
    startUp(*window);
    EXPECT_EQ(window->RbMenuPrincipal->caption(), "Menu Principal - Cadernal: ANA PROFESSORA");
    EXPECT_EQ(window->LblNomedaEscola->text(), "ESCOLA TESTE");
    EXPECT_EQ(window->OpenFoto, env.folder.filePath("1.jpg"));
    const QColor shown = window->ImagemFundo->pixmap().toImage().pixelColor(0, 0);
    EXPECT_GT(shown.blue(), 200) << "the school's (blue) picture replaced the built-in background";
    EXPECT_LT(shown.red() + shown.green(), 60);
    // 101 owes lessons, contents and a bimester: the panel of missing records follows the subjects.
    EXPECT_EQ(opened, (QStringList{"ActCorreioProfessor", "ActEntregueProfessor", "ActPendencias"}));
    EXPECT_EQ(StampOf(live.school().path(), 101).logado, 1);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(MenuLogin, ChangeOfUserClearsTheStampAndLogsTheNextTeacherInWithoutTheStartUpScreens) {
    const auto window = create();
    logInAs("101", "abc123");
    startUp(*window);
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(window->OpenFoto.isEmpty()) << "no picture of school 1 beside the program";

    bool stampClearedBeforeLogin = false;
    script.whenShown("FrmSenha", [&](QWidget*) {
        const Stamp cleared = StampOf(live.school().path(), 101);
        stampClearedBeforeLogin = cleared.logado == 0 && !cleared.data && !cleared.hora && !cleared.serial;
    });
    logInAs("103", "qwe456");
    window->findChild<QAction*>("ActSenha")->trigger();
    EXPECT_TRUE(stampClearedBeforeLogin);
    EXPECT_EQ(window->RbMenuPrincipal->caption(), "Menu Principal - Cadernal: CIDA PROFESSORA");
    EXPECT_EQ(opened.size(), 3) << "messages, subjects and missing records open only at start-up";
    EXPECT_EQ(StampOf(live.school().path(), 103).logado, 1);

    EXPECT_TRUE(window->close());
    const Stamp cleared = StampOf(live.school().path(), 103);
    EXPECT_EQ(cleared.logado, 0);
    EXPECT_FALSE(cleared.serial);
}

// 103 teaches no class of her own in the small school: nothing owed, no panel after the subjects.
TEST_F(MenuLogin, ThePanelOfMissingRecordsStaysClosedWhenNothingIsOwed) {
    const auto window = create();
    logInAs("103", "qwe456");
    startUp(*window);
    EXPECT_EQ(opened, (QStringList{"ActEntregueProfessor"}));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

// A teacher whose server is gone can still leave: the stamp left behind is reported, and the
// school office can clear it.
TEST_F(MenuLogin, AShutdownThatCannotClearTheStampIsReportedAndTheWindowCloses) {
    const auto window = create();
    logInAs("101", "abc123");
    startUp(*window);
    live.stop();
    EXPECT_TRUE(window->close());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().kind, DialogKind::Error);
    EXPECT_TRUE(dialogs.shown().first().text.contains("secretaria"))
        << dialogs.shown().first().text.toStdString();
    EXPECT_EQ(StampOf(live.school().path(), 101).logado, 1) << "left for the office's command";
}

TEST_F(MenuLogin, AbandoningTheLoginClosesTheWindowWithoutTouchingAnyStamp) {
    const auto window = create();
    script.whenShown("FrmSenha", [](QWidget* login) { login->findChild<QPushButton*>("BitBtn2")->click(); });
    startUp(*window);
    EXPECT_EQ(env.ended, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(StampOf(live.school().path(), 101).serial, "FFEE0011");
}

TEST_F(MenuLogin, ChangeOfUserBeforeAnyLoginDoesNothing) {
    const auto window = create();
    window->TimeCabeca->stop();
    bool loginShown = false;
    script.whenShown("FrmSenha", [&](QWidget* login) {
        loginShown = true;
        login->findChild<QPushButton*>("BitBtn2")->click();
    });
    window->findChild<QAction*>("ActSenha")->trigger();
    QCoreApplication::processEvents(); // anything the action posted has run
    EXPECT_FALSE(loginShown);
    EXPECT_TRUE(window->isVisible());
}

} // namespace
} // namespace cadernal::testing

namespace cadernal::testing {
namespace {

TEST_F(MenuLogin, PendingSavesAreCountedSentShownWithTheRefusalDiscardedAndKeptWhenTheProgramCloses) {
    const auto window = create();
    logInAs("101", "abc123");
    startUp(*window);
    ASSERT_NE(dm.journal, nullptr) << "the teacher's journal is open after the login";
    EXPECT_TRUE(window->LblPendentes->isHidden());

    // Two saves wait: one the server stores, one that arrives damaged and is refused.
    dm.journal->keep(EmptySave("acao-boa", "Presença da aula 1"));
    dm.journal->keep({"acao-estragada", "lixo", "Presença da aula 2", "turma 2, matéria 1"});
    EXPECT_EQ(window->LblPendentes->text(), "2 lançamento(s) pendente(s)");
    EXPECT_FALSE(window->LblPendentes->isHidden());

    window->findChild<QAction*>("ActEnviarPendentes")->trigger();
    EXPECT_EQ(window->LblPendentes->text(), "1 lançamento(s) recusado(s) pelo servidor");
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.shown().last().text.contains("o servidor recusou 1 lançamento(s)"))
        << dialogs.texts().join('|').toStdString();

    // The panel shows the refusal with its reason; Del discards it after a Yes.
    int linhas = -1, depois = -1;
    QString situacao, motivo;
    script.whenShown("FrmPendentes", [&](QWidget* painel) {
        auto* grade = painel->findChild<QTableWidget*>("GradePendentes");
        linhas = grade->rowCount();
        situacao = grade->item(0, 0)->text();
        motivo = grade->item(0, 3)->text();
        painel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(painel));
        dialogs.answer({true});
        QTest::keyClick(grade, Qt::Key_Delete);
        depois = grade->rowCount();
        QTest::keyClick(grade, Qt::Key_Escape);
    });
    window->findChild<QAction*>("ActPendentes")->trigger();
    EXPECT_EQ(linhas, 1);
    EXPECT_EQ(situacao, "RECUSADO");
    EXPECT_TRUE(motivo.contains("danificado")) << motivo.toStdString();
    EXPECT_TRUE(
        dialogs.shown().last().text.contains("Descartar o lançamento recusado \"Presença da aula 2\""))
        << dialogs.shown().last().text.toStdString();
    EXPECT_EQ(depois, 0);
    EXPECT_TRUE(window->LblPendentes->isHidden());

    // With the server gone, a save waits; closing asks, No stays, Yes closes and keeps it.
    const std::string arquivo = dm.journal ? static_cast<PendingSaves*>(dm.journal)->journal()->path() : "";
    live.stop();
    dm.journal->keep(EmptySave("acao-sem-servidor", "Presença da aula 3"));
    dialogs.answer({false});
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(dialogs.shown().last().text.startsWith("Há lançamentos pendentes"))
        << dialogs.shown().last().text.toStdString();
    dialogs.answer({true});
    EXPECT_TRUE(window->close());
    const std::vector<JournalEntry> guardadas = Journal(arquivo).entries();
    ASSERT_EQ(guardadas.size(), 1u);
    EXPECT_EQ(guardadas[0].actionId, "acao-sem-servidor");
    EXPECT_EQ(guardadas[0].estado, JournalEntry::Estado::Pendente);
}

TEST_F(MenuLogin, SavesWaitingForTheServerAreSentOnTheirOwnWhenItAnswersAgainWithoutAskingAnything) {
    const auto window = create();
    logInAs("101", "abc123");
    startUp(*window);
    auto* vigia = window->findChild<LinkWatch*>("LinkWatch");
    ASSERT_NE(vigia, nullptr);
    EXPECT_FALSE(vigia->active()) << "nothing waits: the link is not watched";

    live.stop();
    dm.journal->keep(EmptySave("acao-sem-servidor", "Presença da aula 1"));
    ASSERT_TRUE(vigia->active());
    vigia->start(20);
    const qsizetype avisos = dialogs.shown().size();

    // Another instance of the school's server answers: the save goes with no key pressed.
    const auto outro = LiveSchool::serve(live.school().school());
    dm.CONEXAO_CLIENT.setParam("Port", std::to_string(outro->port()));
    QTRY_VERIFY_WITH_TIMEOUT(window->LblPendentes->isHidden(), 10000);
    EXPECT_FALSE(vigia->active());
    EXPECT_EQ(static_cast<PendingSaves*>(dm.journal)->journal()->entries().size(), 0u);
    EXPECT_EQ(dialogs.shown().size(), avisos) << dialogs.texts().join('|').toStdString();
}

} // namespace
} // namespace cadernal::testing

/*
 * Drives the login window over a live small school through its boxes, buttons and keys, and checks
 * what each attempt leaves behind: the message box raised, the boxes cleared, where the focus
 * lands, the server indicator, the shared login context, the teacher's single-login stamp in the
 * school database and the remembered user in the settings store. Before each test the fixture
 * points CLIENTE.INI at the live server and fixes the clock. After each test it releases the clock
 * and resets the login context, so a login from one test cannot leak into the next. Scripted
 * dialogs record every box instead of waiting for a click, and the environment counts the times
 * the program is ended.
 */
#include "app/frm_senha.h"
#include "common/date_time.h"
#include "server/login_context.h"
#include "server/tdm.h"
#include "tests/app/login_environment.h"
#include "ui/input_controls.h"
#include "ui/scripted_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace cadernal::testing {
namespace {

// The login window over a live small school, with CLIENTE.INI pointing REMOTO at it.
class LoginWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the secondary host and the port are written, so the tests that pick LOCAL or
        // rewrite CLIENTE.INI start from a file with an empty primary host.
        env.pointIniAt(live);
        // The renewed stamp is checked against this instant: its day goes to DATALOGADO with a
        // zero time, and its time of day goes to HORALOGADO.
        Clock::fix(DateTime(DateTime::fromDate(2026, 3, 9).days(), DateTime::fromTime(10, 30, 0).msecs()));
    }
    void TearDown() override {
        Clock::release();
        // Clearing the shared login context matters because every refusal case asserts that
        // idProfessor stays 0.
        Login().reset();
    }

    std::unique_ptr<TFrmSenha> open() {
        // Each call builds a new form, so settings or CLIENTE.INI written before open() are what
        // it sees; the null parent makes it a top-level window.
        auto form = std::make_unique<TFrmSenha>(dm, env.ambiente(), nullptr);
        form->show();
        return form;
    }

    // Sets the texts directly, bypassing the key limits and the Enter walk; only TypeAndConnect
    // types through the keyboard.
    static void type(TFrmSenha& form, const QString& escola, const QString& ano, const QString& usuario,
                     const QString& senha) {
        form.EditESCOLA->setText(escola);
        form.EditANO->setText(ano);
        form.EditLOGIN->setText(usuario);
        form.EditSENHA->setText(senha);
    }

    // The window shown, active and with the keyboard's focus.
    std::unique_ptr<TFrmSenha> openActive() {
        auto form = open();
        form->activateWindow();
        // Uses EXPECT rather than ASSERT because gtest's fatal assertions cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // The first paragraph of a box: the system's own message.
    static QString message(const QString& text) { return text.section("\n\n", 0, 0); }

    LiveSchool live;
    TDM dm;
    LoginEnvironment env;
    ScriptedDialogs dialogs;
};

// One refused attempt: what is typed, the first paragraph of the box it must raise, and the focus
// and cleared boxes it must leave.
struct Refusal {
    const char* name;
    QString escola, ano, usuario, senha;
    QString message;
    const char* focus;   // the box that gets the focus (empty: not moved)
    QStringList emptied; // boxes cleared by the refusal
    QString reason = {}; // a line of the detail under the message
};

TEST_F(LoginWindow, EachRefusalShowsItsMessageClearsItsBoxesAndKeepsTheWindowOpen) {
    // The two id-in-letters cases expect this lost-server message with a detail line, not the
    // missing-fields message.
    const QString servidor = "Atenção, Servidor desconectado !!!...";
    const Refusal cases[] = {
        {"empty password",
         "1",
         "2026",
         "101",
         "",
         "Atenção, Favor preencher todos os campos !!!...",
         "EditESCOLA",
         {}},
        {"empty school",
         "",
         "2026",
         "101",
         "abc123",
         "Atenção, Favor preencher todos os campos !!!...",
         "EditESCOLA",
         {}},
        {"school id in letters",
         "UM",
         "2026",
         "101",
         "abc123",
         servidor,
         "",
         {},
         "Motivo: a Escola e o Usuário são números inteiros."},
        {"teacher id in letters",
         "1",
         "2026",
         "ANA",
         "abc123",
         servidor,
         "",
         {},
         "Motivo: a Escola e o Usuário são números inteiros."},
        {"stamped on another machine",
         "1",
         "2026",
         "102",
         "xyz789",
         "Atenção, Usuário já LOGADO no DOCENTRA !!!...",
         "EditESCOLA",
         {"EditLOGIN", "EditSENHA"}},
        {"year of no school year",
         "1",
         "1999",
         "101",
         "abc123",
         "Atenção, Ano Letivo não Encontrado !!!...",
         "EditANO",
         {"EditANO"}},
        {"school that is not the teacher's",
         "7",
         "2026",
         "101",
         "abc123",
         "Atenção, Ano Letivo não Encontrado !!!...",
         "EditANO",
         {"EditANO"}},
        {"unknown teacher",
         "1",
         "2026",
         "999",
         "abc123",
         "Atenção, Usuário não Encontrado !!!...",
         "EditESCOLA",
         {"EditLOGIN", "EditSENHA"}},
        // Last: the server may slow this address down after a wrong password.
        {"wrong password",
         "1",
         "2026",
         "101",
         "zzz999",
         "Atenção, Usuário não Encontrado !!!...",
         "EditESCOLA",
         {"EditLOGIN", "EditSENHA"}},
    };
    // Cases run in order, each on a new window, against the same live server and database.
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const auto form = open();
        // Focus starts on the password box, so a case whose focus field is empty must find it
        // still there at the check below.
        form->EditSENHA->setFocus();
        type(*form, c.escola, c.ano, c.usuario, c.senha);
        // The recorded boxes accumulate across cases, so the count is taken first and each click
        // must add exactly one box.
        const int shown = dialogs.shown().size();
        form->BitBtn1->click();
        ASSERT_EQ(dialogs.shown().size(), shown + 1);
        const QString text = dialogs.shown().last().text;
        EXPECT_EQ(message(text), c.message);
        // Without a reason, the whole text must equal the message, so no detail paragraph may
        // follow it.
        if (c.reason.isEmpty())
            EXPECT_EQ(text, c.message);
        else
            EXPECT_TRUE(text.split('\n').contains(c.reason)) << text.toStdString();
        // A box named in emptied must be empty and every other box keeps its typed text; for
        // example, "unknown teacher" clears login and password but keeps "1" and "2026".
        const std::pair<TEdit*, QString> typed[] = {{form->EditESCOLA, c.escola},
                                                    {form->EditANO, c.ano},
                                                    {form->EditLOGIN, c.usuario},
                                                    {form->EditSENHA, c.senha}};
        for (const auto& [box, text] : typed)
            EXPECT_EQ(box->text(), c.emptied.contains(box->objectName()) ? QString() : text)
                << box->objectName().toStdString();
        // An empty C string in focus means the focus was not moved, so the password box set above
        // must still hold it.
        EXPECT_EQ(form->focusWidget()->objectName(), QString(c.focus[0] ? c.focus : "EditSENHA"));
        EXPECT_TRUE(form->isVisible());
        // A refused attempt neither confirms the window nor fills the login context.
        EXPECT_EQ(form->pConfirmou, 0);
        EXPECT_EQ(Login().idProfessor, 0);
    }
    // Checked after all cases, including the wrong password for teacher 101: that teacher's serial
    // is still the fixture's identity.
    EXPECT_EQ(StampOf(live.school().path(), 101).serial, "FFEE0011") << "no refusal touches a stamp";
    EXPECT_EQ(env.ended, 0);
}

TEST_F(LoginWindow, UnreachableServerTurnsTheIndicatorRedAndNamesTheHostAndPortItTried) {
    // With the server stopped, the connection attempt fails and its host and port are reported.
    live.stop();
    const auto form = open();
    type(*form, "1", "2026", "101", "abc123");
    form->BitBtn1->click();
    ASSERT_EQ(dialogs.texts().size(), 1);
    // Index 1 is the blank line between the message and the detail, so the detail starts at index
    // 2.
    const QStringList lines = dialogs.texts()[0].split('\n');
    EXPECT_EQ(lines[0], "Atenção, Servidor desconectado !!!...");
    EXPECT_EQ(lines[2],
              QString("Servidor tentado: 127.0.0.1, porta %1 (\"Host Client1\", rede REMOTO, e \"Porta "
                      "de Comunicacao\" de CLIENTE.INI).")
                  .arg(live.port()));
    EXPECT_TRUE(lines[3].startsWith("Motivo: Servidor desconectado: não foi possível conectar a 127.0.0.1:"))
        << lines[3].toStdString();
    // Exactly four lines: no hint lines about CLIENTE.INI are added when both host and port are
    // filled.
    EXPECT_EQ(lines.size(), 4) << "host and port are filled: nothing to fix in CLIENTE.INI";
    EXPECT_TRUE(form->indicador.green->isHidden());
    EXPECT_FALSE(form->indicador.red->isHidden());
    EXPECT_EQ(form->indicador.message->text(), "Servidor Inativo !!!...");
    // The indicator's tooltip repeats the detail lines (the server tried and the reason), without
    // the message.
    EXPECT_EQ(form->indicador.message->toolTip(), lines.mid(2).join('\n'));
    EXPECT_TRUE(form->isVisible());
}

// The first set-up stores "Host Client" only, while the login starts on REMOTO.
TEST_F(LoginWindow, WithOnlyTheLocalHostStoredTheRefusalSaysToPickLocalAndLocalThenLogsIn) {
    // Replaces the fixture's file before the window opens, leaving "Host Client1" empty.
    env.writeIni("[Config]\r\nHost Client=127.0.0.1\r\nPorta de Comunicacao=" +
                 QByteArray::number(live.port()) + "\r\n");
    const auto form = openActive();
    // With no remembered user the focus starts on the school box, which TypeAndConnect needs to
    // fill the four boxes in order.
    ASSERT_EQ(QApplication::focusWidget(), form->EditESCOLA);
    TypeAndConnect({"1", "2026", "101", "abc123"});
    ASSERT_EQ(dialogs.texts().size(), 1);
    const QStringList lines = dialogs.texts()[0].split('\n');
    EXPECT_EQ(lines[0], "Atenção, Servidor desconectado !!!...");
    // "(vazio)" stands for the empty REMOTO host; lines[3] holds the connection reason and is not
    // checked.
    EXPECT_TRUE(lines[2].startsWith("Servidor tentado: (vazio), porta")) << lines[2].toStdString();
    EXPECT_EQ(lines[4], "\"Host Client1\" (rede REMOTO) está vazio: escolha a rede LOCAL (\"Host Client\" = "
                        "127.0.0.1) ou preencha \"Host Client1\" no arquivo.");
    EXPECT_EQ(lines[5], "Arquivo: " + env.iniPath());

    // The password is still there: the teacher only picks LOCAL.
    form->ComboREDE->setFocus();
    // Up from REMOTO selects LOCAL, the item above it.
    QTest::keyClick(form->ComboREDE, Qt::Key_Up);
    ASSERT_EQ(form->ComboREDE->currentText(), "LOCAL");
    // An empty list types nothing and only walks on with Enter from the combo to Conectar.
    TypeAndConnect({});
    // Still one box in total: the LOCAL attempt raised no new refusal.
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(form->pConfirmou, 1);
}

TEST_F(LoginWindow, TheSameMachineLogsInAgainAndRenewsItsStamp) {
    const auto form = open();
    type(*form, "1", "2026", "101", "abc123");
    form->BitBtn1->click();
    // The joined texts are printed on failure to show which box appeared.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(form->pConfirmou, 1);
    // An accepted login hides the window and sets pConfirmou to 1.
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->indicador.green->isHidden());
    EXPECT_EQ(form->indicador.message->text(), "Servidor Ativo !!!...");
    const LoginContext& login = Login();
    EXPECT_EQ(login.idProfessor, 101);
    EXPECT_EQ(login.nomeProfessor, "ANA PROFESSORA");
    EXPECT_EQ(login.idEmpresa, 1);
    EXPECT_EQ(login.idExercicio, 1);
    EXPECT_EQ(login.nomeEscola, "ESCOLA TESTE");
    EXPECT_EQ(login.ano, "2026");
    const Stamp stamp = StampOf(live.school().path(), 101);
    // The stamp is marked logged with the fixed clock's day and time, and the serial is unchanged
    // because this machine's identity is the one already stored.
    EXPECT_EQ(stamp.logado, 1);
    EXPECT_EQ(stamp.data, "2026-03-09T00:00:00.000");
    EXPECT_EQ(stamp.hora, "1899-12-30T10:30:00.000");
    EXPECT_EQ(stamp.serial, "FFEE0011");
}

TEST_F(LoginWindow, ATeacherNotLoggedAnywhereIsStampedWithThisMachine) {
    // The environment's identity hook reads this field when called, so changing it before the
    // click is enough.
    env.identity = "12AB34CD";
    const auto form = open();
    type(*form, "1", "2025", "103", "qwe456");
    form->BitBtn1->click();
    EXPECT_EQ(form->pConfirmou, 1);
    // Choosing 2025 selects the school year stored with id 2 in the live school.
    EXPECT_EQ(Login().idExercicio, 2);
    const Stamp stamp = StampOf(live.school().path(), 103);
    EXPECT_EQ(stamp.logado, 1);
    EXPECT_EQ(stamp.serial, "12AB34CD");
    // Stamping teacher 103 leaves teacher 101's row as it was.
    EXPECT_EQ(StampOf(live.school().path(), 101).serial, "FFEE0011");
}

TEST_F(LoginWindow, TheLocalChoiceUsesThePrimaryHostAndAnUnknownChoiceKeepsTheHostInForce) {
    // Only the secondary host is configured: LOCAL applies the empty primary host.
    auto form = open();
    // Index 0 is LOCAL, whose host is the empty primary host in the fixture's file.
    form->ComboREDE->setCurrentIndex(0);
    type(*form, "1", "2026", "101", "abc123");
    form->BitBtn1->click();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(message(dialogs.texts()[0]), "Atenção, Servidor desconectado !!!...");
    EXPECT_TRUE(
        dialogs.texts()[0].contains("\"Host Client\" (rede LOCAL) está vazio: escolha a rede REMOTO "
                                    "(\"Host Client1\" = 127.0.0.1) ou grave o servidor na configuração "
                                    "(Ctrl+F10)."))
        << dialogs.texts()[0].toStdString();
    // The empty primary host was applied to the connection before the attempt failed.
    EXPECT_EQ(dm.CONEXAO_CLIENT.param("HostName"), "");

    // A typed network that is neither item leaves the host as it was.
    dm.CONEXAO_CLIENT.setParam("HostName", "127.0.0.1");
    // Text that matches neither item leaves HostName as it is, so the login reaches the server and
    // confirms.
    form->ComboREDE->setEditText("CASA");
    form->EditLOGIN->setText("101");
    form->EditSENHA->setText("abc123");
    form->BitBtn1->click();
    EXPECT_EQ(form->pConfirmou, 1);
}

TEST_F(LoginWindow, ARememberedUserFillsTheBoxesOnlyWhileSavingIsOn) {
    // Every remembered value is stored while saving is off, so the first window shows that the
    // flag alone keeps the boxes empty.
    env.settings->setValue("Brivane/Usuario/UsuarioSalvar", false);
    env.settings->setValue("Brivane/Usuario/Escola", "1");
    env.settings->setValue("Brivane/Usuario/Ano Letivo", "2026");
    env.settings->setValue("Brivane/Usuario/Usuario1", "101");
    {
        const auto form = open();
        EXPECT_FALSE(form->ChSalvarUsuario->isChecked());
        EXPECT_TRUE(form->EditESCOLA->text().isEmpty());
        EXPECT_TRUE(form->EditLOGIN->text().isEmpty());
    }
    env.settings->setValue("Brivane/Usuario/UsuarioSalvar", true);
    const auto form = open();
    EXPECT_TRUE(form->ChSalvarUsuario->isChecked());
    EXPECT_EQ(form->EditESCOLA->text(), "1");
    EXPECT_EQ(form->EditANO->text(), "2026");
    EXPECT_EQ(form->EditLOGIN->text(), "101");
    // The password box is never filled from the settings.
    EXPECT_TRUE(form->EditSENHA->text().isEmpty());
}

TEST_F(LoginWindow, ARememberedTeacherStartsOnThePasswordBoxAndOthersOnTheSchoolBox) {
    {
        // With no remembered user, the focus starts on the school box.
        const auto form = openActive();
        EXPECT_EQ(QApplication::focusWidget(), form->EditESCOLA);
    }
    env.settings->setValue("Brivane/Usuario/UsuarioSalvar", true);
    env.settings->setValue("Brivane/Usuario/Escola", "1");
    env.settings->setValue("Brivane/Usuario/Ano Letivo", "2026");
    env.settings->setValue("Brivane/Usuario/Usuario1", "101");
    const auto form = openActive();
    EXPECT_EQ(QApplication::focusWidget(), form->EditSENHA);
    // Types only the password, then walks with Enter past the combo and the check box to Conectar.
    TypeAndConnect({"abc123"});
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(form->pConfirmou, 1);
}

TEST_F(LoginWindow, ALoginStoresTheUserWhenAskedAndEmptiesOtherwiseButNeverThePassword) {
    // Both states run in turn, each on a new window.
    for (const bool salvar : {true, false}) {
        SCOPED_TRACE(salvar);
        const auto form = open();
        form->ChSalvarUsuario->setChecked(salvar);
        type(*form, "1", "2026", "101", "abc123");
        form->BitBtn1->click();
        ASSERT_EQ(form->pConfirmou, 1);
        // A second QSettings on the same file reads what the form wrote, not the shared object's
        // cached values.
        QSettings stored(env.settings->fileName(), QSettings::IniFormat);
        EXPECT_EQ(stored.value("Brivane/Usuario/UsuarioSalvar").toBool(), salvar);
        EXPECT_EQ(stored.value("Brivane/Usuario/Escola").toString(), salvar ? "1" : "");
        EXPECT_EQ(stored.value("Brivane/Usuario/Ano Letivo").toString(), salvar ? "2026" : "");
        EXPECT_EQ(stored.value("Brivane/Usuario/Usuario1").toString(), salvar ? "101" : "");
        // No stored key may hold the password, whatever its name.
        for (const QString& key : stored.allKeys())
            EXPECT_NE(stored.value(key).toString(), "abc123") << key.toStdString();
    }
}

TEST_F(LoginWindow, ThePasswordTakesSixCharactersAtMostAndTheYearFour) {
    const auto form = open();
    // Seven characters are typed, and only the first six are kept.
    QTest::keyClicks(form->EditSENHA, "abcdefg");
    EXPECT_EQ(form->EditSENHA->text(), "abcdef");
    EXPECT_EQ(form->EditSENHA->echoMode(), QLineEdit::Password);
    // Five digits are typed, and only four are kept.
    QTest::keyClicks(form->EditANO, "20261");
    EXPECT_EQ(form->EditANO->text(), "2026");
}

TEST_F(LoginWindow, EnterAndEscWalkTheTabOrderIncludingTheCheckBox) {
    const auto form = open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->EditESCOLA->setFocus();
    // Enter moves to the next box in this order, passing through the combo and the check box as
    // well.
    const QStringList order = {"EditANO",   "EditLOGIN",       "EditSENHA",
                               "ComboREDE", "ChSalvarUsuario", "BitBtn1"};
    for (const QString& next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), next);
    }
    // The walk stops once the focus reaches BitBtn1 without pressing it, so no login happened.
    EXPECT_EQ(form->pConfirmou, 0);
    form->EditLOGIN->setFocus();
    // Esc moves the focus one box back, from login to year, and does not close the window.
    QTest::keyClick(form->EditLOGIN, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "EditANO");
    EXPECT_TRUE(form->isVisible());
}

TEST_F(LoginWindow, TheWindowRefusesToCloseUntilSairEndsTheProgram) {
    const auto form = open();
    // close() returns false because the window refuses the close.
    EXPECT_FALSE(form->close());
    // reject() leaves the window open too; only Sair ends it.
    form->reject();
    EXPECT_TRUE(form->isVisible());
    // Sair counts one end of the program, hides the window and leaves it unconfirmed.
    form->BitBtn2->click();
    EXPECT_EQ(env.ended, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->pConfirmou, 0);
}

TEST_F(LoginWindow, CtrlF10OpensTheConfigurationThenEndsTheProgram) {
    const auto form = open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The script polls from the event loop, so it finds the configuration window while that
    // window's modal loop is running.
    ModalScript script;
    bool configured = false;
    script.whenShown("FrmConfiguracao", [&](QWidget* configuracao) {
        configured = true;
        // The end must not be counted yet, because the program ends only after the configuration
        // window closes.
        EXPECT_EQ(env.ended, 0) << "the program ends after the configuration closes";
        configuracao->close();
    });
    QTest::keyClick(form.get(), Qt::Key_F10, Qt::ControlModifier);
    EXPECT_TRUE(configured);
    EXPECT_EQ(env.ended, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(LoginWindow, NothingConfiguredOpensTheConfigurationAndEndsTheProgram) {
    // Without CLIENTE.INI, Conectar opens the configuration instead of trying a server.
    QFile::remove(env.iniPath());
    const auto form = open();
    ModalScript script;
    script.whenShown("FrmConfiguracao", [](QWidget* configuracao) { configuracao->close(); });
    type(*form, "1", "2026", "101", "abc123");
    form->BitBtn1->click();
    // No pending step means the configuration window did appear and was closed.
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(env.ended, 1);
    EXPECT_EQ(form->pConfirmou, 0);
    EXPECT_FALSE(form->isVisible());
    // No message box is raised on this path.
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

} // namespace
} // namespace cadernal::testing

/*
 * Tests how CLIENTE.INI becomes a server connection and how the configuration screen edits it.
 * LeConfiguracao reads the host and port lines as typed. ConectaServidor picks "Host Client" or
 * "Host Client1" by the network choice, trims blanks and tries the connection. DescreveTentativa
 * and DicaConfiguracao turn an attempt or a configuration into text for the user. Each test shares
 * one fixture: a live school server, a data module whose CONEXAO_CLIENT is the connection under
 * test, a temporary settings folder, and recorded dialogs. Tests write the INI, apply the
 * authentication pair, read the INI and then connect, in that order.
 */
#include "app/conexao_servidor.h"
#include "app/frm_configuracao.h"
#include "classroom/sheet_csv.h"
#include "server/tdm.h"
#include "tests/app/login_environment.h"
#include "ui/input_controls.h"
#include "ui/scripted_dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace cadernal::testing {
namespace {

// CLIENTE.INI in a temporary folder beside a live small school.
class ConnectionSettings : public ::testing::Test {
protected:
    // The live server's port as bytes, so it can be spliced into INI text and into expected
    // messages.
    QByteArray port() const { return QByteArray::number(live.port()); }

    // The server the tests connect to; stopping it gives a reachable host and port with nothing
    // listening.
    LiveSchool live;
    TDM dm;
    LoginEnvironment env;
    // Records every dialog the code under test shows, so tests can read them back through shown()
    // and texts().
    ScriptedDialogs dialogs;
};

struct ConnectCase {
    const char* name;
    QByteArray config; // the "[Config]" section's lines after the header (PORT: the live port)
    // The network choice handed to ConectaServidor: HostPrimario (LOCAL, "Host Client"),
    // HostSecundario (REMOTO, "Host Client1"), or 0 for neither.
    int escolha;
    // Expected both as the attempt's result and as the connection's state afterwards.
    bool connects;
    std::string hostName; // the connection's host afterwards
};

TEST_F(ConnectionSettings, ConectaServidorPicksTheHostByChoiceAndTrimsOnlyWhenConnecting) {
    const ConnectCase cases[] = {
        {"secondary host only, REMOTO", "Host Client1=127.0.0.1\nPorta de Comunicacao=PORT\n", HostSecundario,
         true, "127.0.0.1"},
        {"secondary host only, LOCAL", "Host Client1=127.0.0.1\nPorta de Comunicacao=PORT\n", HostPrimario,
         false, ""},
        {"blanks around host and port", "Host Client= 127.0.0.1  \nPorta de Comunicacao=  PORT \n",
         HostPrimario, true, "127.0.0.1"},
        {"no choice keeps the host in force", "Host Client=10.9.9.9\nPorta de Comunicacao=PORT\n", 0, true,
         "127.0.0.1"},
        {"a port that is no number", "Host Client=127.0.0.1\nPorta de Comunicacao=duzentos\n", HostPrimario,
         false, "127.0.0.1"},
    };
    for (const ConnectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // c is const, and QByteArray::replace edits in place, so the placeholder is replaced in a
        // copy.
        QByteArray config = c.config;
        env.writeIni("[Config]\n" + config.replace("PORT", port()));
        // Every case starts from the same host, which is what lets the choice-0 case show that the
        // INI's host was not applied.
        dm.CONEXAO_CLIENT.setParam("HostName", "127.0.0.1");
        // The pair is set before each attempt; the last test below shows the server refusing a
        // pair that is not its own.
        AplicaAutenticacao(dm.CONEXAO_CLIENT, *env.settings);
        const ConfiguracaoConexao read = LeConfiguracao(env.folder.path());
        const TentativaConexao tentativa = ConectaServidor(dm.CONEXAO_CLIENT, read, c.escolha);
        EXPECT_EQ(tentativa.conectado, c.connects);
        // The failure text is empty exactly when the attempt connects, and it is printed when this
        // check fails.
        EXPECT_EQ(tentativa.falha.isEmpty(), c.connects) << tentativa.falha.toStdString();
        EXPECT_EQ(dm.CONEXAO_CLIENT.connected(), c.connects);
        EXPECT_EQ(dm.CONEXAO_CLIENT.param("HostName"), c.hostName);
        EXPECT_EQ(tentativa.host.toStdString(), c.hostName) << "the host tried is the one applied";
    }
    // The same blanks read back untouched, so trimming happens only inside ConectaServidor and not
    // in LeConfiguracao.
    env.writeIni("[Config]\nHost Client= 127.0.0.1  \nPorta de Comunicacao=  " + port() + " \n");
    const ConfiguracaoConexao typed = LeConfiguracao(env.folder.path());
    EXPECT_EQ(typed.hostClient, " 127.0.0.1  ");
    EXPECT_EQ(typed.porta, "  " + port() + " ");
}

TEST_F(ConnectionSettings, AFailedAttemptNamesTheHostThePortTheirSettingsAndTheReason) {
    // The INI gets a valid host and port before the server stops, so only the connection itself
    // can fail.
    env.pointIniAt(live);
    live.stop();
    AplicaAutenticacao(dm.CONEXAO_CLIENT, *env.settings);
    const TentativaConexao tentativa =
        ConectaServidor(dm.CONEXAO_CLIENT, LeConfiguracao(env.folder.path()), HostSecundario);
    // TentativaConexao tests as false when the attempt failed.
    EXPECT_FALSE(tentativa);
    // The description names host and port, the INI keys and network they came from, then "Motivo:"
    // followed by the failure text.
    EXPECT_EQ(DescreveTentativa(tentativa),
              "Servidor tentado: 127.0.0.1, porta " + port() +
                  " (\"Host Client1\", rede REMOTO, e \"Porta de Comunicacao\" de CLIENTE.INI).\nMotivo: " +
                  tentativa.falha);
    EXPECT_TRUE(tentativa.falha.contains("127.0.0.1:" + port())) << tentativa.falha.toStdString();
}

TEST_F(ConnectionSettings, TheHintNamesTheEmptySettingOfTheChosenNetworkAndTheOtherNetworksHost) {
    struct Hint {
        const char* name;
        ConfiguracaoConexao configuracao;
        int escolha;
        QString dica;
    };
    const Hint cases[] = {
        {"filled", {"a", "b", "211"}, HostSecundario, ""},
        {"REMOTO without its host",
         {" 10.0.0.5 ", "", "211"},
         HostSecundario,
         "\"Host Client1\" (rede REMOTO) está vazio: escolha a rede LOCAL (\"Host Client\" = 10.0.0.5) ou "
         "preencha \"Host Client1\" no arquivo."},
        {"LOCAL without any host",
         {"", " ", "211"},
         HostPrimario,
         "\"Host Client\" (rede LOCAL) está vazio: grave o servidor na configuração (Ctrl+F10)."},
        {"no network and no port",
         {"a", "b", " "},
         0,
         "A rede escolhida não é LOCAL nem REMOTO: escolha uma das duas.\n"
         "\"Porta de Comunicacao\" está vazia: grave a porta na configuração (Ctrl+F10)."},
    };
    for (const Hint& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DicaConfiguracao(c.configuracao, c.escolha), c.dica);
    }
}

// Without settings the pair is cadernal/cadernal, encryption "auto" and no certificate; each
// "Servidor/" key replaces its default on the next AplicaAutenticacao.
TEST_F(ConnectionSettings, TheAuthenticationPairComesFromTheSettingsWithTheDocumentedDefaults) {
    AplicaAutenticacao(dm.CONEXAO_CLIENT, *env.settings);
    EXPECT_EQ(dm.CONEXAO_CLIENT.param("DSAuthenticationUser"), "cadernal");
    EXPECT_EQ(dm.CONEXAO_CLIENT.param("DSAuthenticationPassword"), "cadernal");
    EXPECT_EQ(dm.CONEXAO_CLIENT.param("Criptografia"), "auto");
    EXPECT_EQ(dm.CONEXAO_CLIENT.param("CertificadoConfiavel"), "");
    env.settings->setValue("Servidor/Usuario", "escola");
    env.settings->setValue("Servidor/Senha", "outra");
    env.settings->setValue("Servidor/Criptografia", "tls");
    env.settings->setValue("Servidor/CertificadoConfiavel", "/etc/cadernal/servidor.crt");
    AplicaAutenticacao(dm.CONEXAO_CLIENT, *env.settings);
    EXPECT_EQ(dm.CONEXAO_CLIENT.param("DSAuthenticationUser"), "escola");
    EXPECT_EQ(dm.CONEXAO_CLIENT.param("DSAuthenticationPassword"), "outra");
    EXPECT_EQ(dm.CONEXAO_CLIENT.param("Criptografia"), "tls");
    EXPECT_EQ(dm.CONEXAO_CLIENT.param("CertificadoConfiavel"), "/etc/cadernal/servidor.crt");
    env.settings->remove("Servidor/Criptografia"); // the live server below speaks plain TCP on loopback
    AplicaAutenticacao(dm.CONEXAO_CLIENT, *env.settings);
    env.pointIniAt(live);
    const TentativaConexao recusada =
        ConectaServidor(dm.CONEXAO_CLIENT, LeConfiguracao(env.folder.path()), HostSecundario);
    // The pair escola/outra is still applied here, and the live server rejects it.
    EXPECT_FALSE(recusada) << "the server refuses a pair that is not its own";
    EXPECT_EQ(recusada.falha, "Usuário ou senha de conexão inválidos.");
}

// The configuration screen shown over the temporary CLIENTE.INI.
class ConfigurationScreen : public ConnectionSettings {
protected:
    // Builds the screen over the fixture's data module and environment, shows it, and hands
    // ownership to the caller.
    std::unique_ptr<TFrmConfiguracao> open() {
        auto form = std::make_unique<TFrmConfiguracao>(dm, env.ambiente(), nullptr);
        form->show();
        return form;
    }
};

// An empty stored port shows the default 211. Focus starts on the host box, and the red indicator
// shows because nothing has been tested yet.
TEST_F(ConfigurationScreen, ShowsThePrimaryHostAndTheDefaultPortWhenNoneIsStored) {
    env.writeIni("[Config]\nHost Client=servidor\nHost Client1=remoto\nPorta de Comunicacao=\n");
    const auto form = open();
    EXPECT_EQ(form->windowTitle(), "Configuração Client");
    EXPECT_EQ(form->EditMYHOST->text(), "servidor");
    EXPECT_EQ(form->EditPORTA->text(), "211");
    EXPECT_EQ(form->EditPORTA->maxLength(), 6);
    EXPECT_EQ(form->EditMYHOST->maxLength(), 150);
    EXPECT_EQ(form->focusWidget(), form->EditMYHOST);
    EXPECT_TRUE(form->indicador.green->isHidden());
    EXPECT_FALSE(form->indicador.red->isHidden());
}

// The checkbox is written to the settings as soon as it changes. The form is destroyed at the
// block's end, and a new form reads the stored false.
TEST_F(ConfigurationScreen, TheCsvDecimalSeparatorIsACommaUntilTheBoxIsCleared) {
    env.writeIni("[Config]\nHost Client=servidor\n");
    {
        const auto form = open();
        EXPECT_TRUE(form->BoxVirgulaDecimal->isChecked());
        EXPECT_TRUE(VirgulaDecimal(*env.settings));
        form->BoxVirgulaDecimal->setChecked(false);
    }
    EXPECT_FALSE(VirgulaDecimal(*env.settings)) << "kept at once, without F2";
    EXPECT_FALSE(open()->BoxVirgulaDecimal->isChecked());
}

// Storing rewrites only "Host Client" and "Porta de Comunicacao" inside [Config]. The comment
// line, CRLF endings, other keys and the same key under [Extra] keep their bytes. The host is
// stored with its blanks as typed, and the empty port becomes the shown 211.
TEST_F(ConfigurationScreen, StoringWritesHostAndPortAndKeepsEveryOtherByte) {
    const QByteArray before = "; configuração da escola\r\n[Config]\r\nHost Client=antigo\r\n"
                              "Host Client1= remoto.escola \r\nPorta de Comunicacao=\r\nOutra=manter\r\n"
                              "[Extra]\r\nHost Client=nao mexer\r\n";
    env.writeIni(before);
    const auto form = open();
    form->EditMYHOST->setText(" novo.host ");
    form->findChild<QAction*>("ActGravar")->trigger();
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].kind, DialogKind::Information);
    EXPECT_TRUE(
        dialogs.texts()[0].contains("A Rede REMOTO continua usando \"Host Client1\" = remoto.escola."))
        << dialogs.texts()[0].toStdString();
    QByteArray expected = before;
    expected.replace("Host Client=antigo", "Host Client= novo.host ");
    expected.replace("Porta de Comunicacao=\r\n", "Porta de Comunicacao=211\r\n");
    EXPECT_EQ(env.readIni(), expected);
}

// Leaving through ActSair discards the typed host and leaves the INI byte for byte as written.
TEST_F(ConfigurationScreen, F10LeavesWithoutStoring) {
    env.writeIni("[Config]\nHost Client=servidor\n");
    const auto form = open();
    form->EditMYHOST->setText("outro");
    form->findChild<QAction*>("ActSair")->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(env.readIni(), "[Config]\nHost Client=servidor\n");
}

// The test uses the screen's boxes, not the INI, and trims the host before connecting. Success
// shows no dialog, only the green indicator and message.
TEST_F(ConfigurationScreen, TheTestConnectsToTheTypedHostAndPortWithTheProgramsPair) {
    const auto form = open();
    form->EditMYHOST->setText(" 127.0.0.1 ");
    form->EditPORTA->setText(QString::number(live.port()));
    form->findChild<QAction*>("ActTestar")->trigger();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_TRUE(dm.CONEXAO_CLIENT.connected());
    EXPECT_EQ(dm.CONEXAO_CLIENT.param("HostName"), "127.0.0.1");
    EXPECT_FALSE(form->indicador.green->isHidden());
    EXPECT_TRUE(form->indicador.red->isHidden());
    EXPECT_EQ(form->indicador.message->text(), "Servidor conectado com Sucesso !!!...");
    EXPECT_EQ(form->indicador.message->palette().color(QPalette::WindowText), QColor(Qt::darkGreen));
}

// The server is stopped after the port is typed, so the test reaches a closed port. One dialog
// appears and the red indicator follows.
TEST_F(ConfigurationScreen, TheTestOfAnUnreachableHostShowsTheBoxThenTheRedLabel) {
    const auto form = open();
    form->EditMYHOST->setText("127.0.0.1");
    form->EditPORTA->setText(QString::number(live.port()));
    live.stop();
    form->findChild<QAction*>("ActTestar")->trigger();
    ASSERT_EQ(dialogs.texts().size(), 1);
    const QStringList linhas = dialogs.texts()[0].split('\n');
    EXPECT_EQ(linhas[0], "Servidor Inativo !!!...");
    EXPECT_EQ(linhas[2],
              "Servidor tentado: 127.0.0.1, porta " + port() +
                  " (\"Host Name\" e \"Porta\" desta tela, que \"F2 - Gravar Ini\" grava em \"Host "
                  "Client\", o da rede LOCAL, e \"Porta de Comunicacao\").");
    EXPECT_FALSE(dm.CONEXAO_CLIENT.connected());
    EXPECT_TRUE(form->indicador.green->isHidden());
    EXPECT_FALSE(form->indicador.red->isHidden());
    EXPECT_EQ(form->indicador.message->text(), "Servidor não conectado !!!...");
    EXPECT_EQ(form->indicador.message->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// The first set-up, with keys: a host tested, stored, and the teacher told what comes next.
TEST_F(ConfigurationScreen, AfterStoringTheTeacherIsToldTheProgramClosesAndWhichNetworkToPick) {
    const auto form = open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClicks(form->EditMYHOST, "127.0.0.1");
    // Return moves focus from the host box to the port box.
    QTest::keyClick(form->EditMYHOST, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), form->EditPORTA);
    // The port box already holds the default 211, so it is selected to be typed over.
    form->EditPORTA->selectAll();
    QTest::keyClicks(form->EditPORTA, QString::number(live.port()));
    // F9 runs the connection test and F2 stores and closes, the same actions as the buttons.
    QTest::keyClick(form.get(), Qt::Key_F9);
    EXPECT_EQ(form->indicador.message->text(), "Servidor conectado com Sucesso !!!...");
    QTest::keyClick(form.get(), Qt::Key_F2);
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(dialogs.shown().size(), 1) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(dialogs.shown()[0].kind, DialogKind::Information);
    // "Host Client1" is empty here, so the message ends by asking for it to be filled before
    // REMOTO can be used.
    EXPECT_EQ(dialogs.texts()[0], "Configuração gravada em " + env.iniPath() +
                                      ":\n\"Host Client\" = 127.0.0.1 e \"Porta de "
                                      "Comunicacao\" = " +
                                      port() +
                                      ".\n\nO Cadernal será fechado agora. Ao abri-lo de novo, escolha a "
                                      "Rede LOCAL no login para usar este servidor.\nA Rede REMOTO usa "
                                      "\"Host Client1\", que está vazio: "
                                      "preencha-o no arquivo para usá-la.");
    EXPECT_EQ(LeConfiguracao(env.folder.path()).hostClient, "127.0.0.1");
}

} // namespace
} // namespace cadernal::testing

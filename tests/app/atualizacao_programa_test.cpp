/*
 * Drives AtualizaPrograma against an UpdateScene, which supplies an install folder, an FTP test
 * server and published builds, while ScriptedDialogs answers the message boxes. The fixture
 * records every hook the update calls: panel lines, panel show and hide, wait ticks, and Qt's log
 * through a global message handler. Each test scripts answers, runs the update and checks its
 * ending (Encerra or Login), the files left, the server's command log and the recorded texts.
 * TearDown checks that the started programs stopped and that the account password appears in no
 * line, dialog or log entry.
 */
#include "app/atualizacao_programa.h"

#include "tests/app/update_scene.h"
#include "ui/scripted_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace cadernal::testing {
namespace {

using Signature = UpdateScene::Signature;

// Compared for exact equality with dialog texts, so the trailing space and the line breaks must
// stay as they are.
const QString Pergunta = QStringLiteral("Atenção, Existe atualizações no Sistema. Deseja atualizar ? ");
const QString ErroConexao = QStringLiteral("Erro ao Conectar no FTP.\nEntre em contato com o TI");
const QString ErroListagem = QStringLiteral("Erro no FTP.\nEntre em contato com o TI");

// Everything the program said anywhere while a test ran: Qt's log lines.
QStringList* programLog = nullptr;

// A plain function, because qInstallMessageHandler takes no captures. It reaches the fixture
// through programLog, which is null outside a test's SetUp and TearDown, so messages at other
// times are dropped.
void RecordMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (programLog != nullptr)
        programLog->append(message);
}

class ProgramUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene must have started before the handler is swapped in; the previous handler is
        // kept for TearDown.
        ASSERT_TRUE(scene.failure().isEmpty()) << scene.failure().toStdString();
        programLog = &logged;
        previousHandler = qInstallMessageHandler(&RecordMessage);
    }

    void TearDown() override {
        // Restores Qt's handler before clearing programLog, the reverse of SetUp.
        qInstallMessageHandler(previousHandler);
        programLog = nullptr;
        EXPECT_TRUE(scene.stopPrograms());
        // The account's password is shown, logged or written nowhere, whatever happened.
        const QString password = scene.server().account().password;
        for (const QString& text : lines + dialogs.texts() + logged)
            EXPECT_FALSE(text.contains(password)) << text.toStdString();
    }

    FimAtualizacao run(const ConfiguracaoAtualizacao& c) {
        // Each run gets the scene folder, the given configuration, internetAddress, the dialog
        // title and three hooks writing into lines, panel and waits.
        return AtualizaPrograma({scene.folder(), c, internetAddress, QStringLiteral("CADERNAL - BRIVANE"),
                                 [this](const QString& line) { lines.append(line); },
                                 [this](bool shown) { panel.append(shown); }, [this] { ++waits; }});
    }
    FimAtualizacao run() { return run(scene.configuracao()); }

    // dialogs keeps every box shown across a test's cases, so tests compare counts taken before
    // and after a run.
    QStringList questions() const {
        QStringList asked;
        for (const ScriptedDialogs::Shown& box : dialogs.shown())
            if (box.kind == DialogKind::Question)
                asked.append(box.text);
        return asked;
    }

    UpdateScene scene;
    // Initialised from scene, which is declared first and so is already built; a test may
    // overwrite it before run.
    QString internetAddress = scene.internetAddress();
    ScriptedDialogs dialogs;
    QStringList lines;  // the log panel's lines
    QList<bool> panel;  // the panel shown (true) and hidden, in order
    int waits = 0;      // times the wait hook ran
    QStringList logged; // the program's log
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(ProgramUpdate, AnUpdateIsOfferedOnlyForALaterCalendarDay) {
    struct Case {
        const char* name;
        QDateTime installed;
        QDateTime published;
        bool offered;
    };
    // Only the calendar day counts. 23:50 on day 10 against 00:10 on day 11 is offered though only
    // twenty minutes apart, while 08:00 against 20:00 on the same day is not.
    const Case cases[] = {
        {"same day, published later in the day", Day(10, 8), Day(10, 20), false},
        {"same day, published earlier in the day", Day(10, 20), Day(10, 8), false},
        {"published the day before", Day(10, 8), Day(9, 23), false},
        {"published the next day, fewer hours after", Day(10, 23, 50), Day(11, 0, 10), true},
        {"published a month later", Day(1, 8), Day(31, 8), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.install("antigo", c.installed);
        scene.publish(UpdateScene::RunningProgram("novo"), c.published, Signature::Good);
        // A No is scripted only when the question is expected.
        if (c.offered)
            dialogs.answer({false});
        const qsizetype asked = questions().size();

        // An offered update answered No ends the program; no offer goes on to the login.
        EXPECT_EQ(run(), c.offered ? FimAtualizacao::Encerra : FimAtualizacao::Login);
        EXPECT_EQ(questions().size() - asked, c.offered ? 1 : 0);
        if (c.offered) {
            EXPECT_EQ(questions().last(), Pergunta);
        }
    }
    EXPECT_EQ(dialogs.unscripted(), 0);
    EXPECT_EQ(scene.files(), QStringList{"cadernal"}) << "nothing is downloaded without a Yes";
    EXPECT_FALSE(scene.server().log().contains("RETR")) << "no file was downloaded";
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(panel.isEmpty());
}

TEST_F(ProgramUpdate, AnsweringNoEndsTheProgramWithoutDownloading) {
    scene.install("antigo", Day(10, 8));
    scene.publish(UpdateScene::RunningProgram("novo"), Day(11, 8), Signature::Good);
    dialogs.answer({false});
    EXPECT_EQ(run(), FimAtualizacao::Encerra);
    EXPECT_EQ(questions(), QStringList{Pergunta});
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().front().title, "CADERNAL - BRIVANE");
    EXPECT_EQ(scene.files(), QStringList{"cadernal"});
    EXPECT_EQ(scene.read("cadernal"), UpdateScene::RunningProgram("antigo"));
    EXPECT_FALSE(scene.server().log().contains("RETR"));
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(ProgramUpdate, YesPutsTheSignedProgramUnderTheInstalledNameKeepsTheOldOneAndStartsIt) {
    scene.install("antigo", Day(10, 8));
    // A leftover cadernal3 is expected to be deleted first; afterwards that name holds the
    // replaced program.
    scene.write("cadernal3", "sobra de uma atualização anterior");
    scene.publish(UpdateScene::RunningProgram("novo"), Day(11, 9, 30), Signature::Good);
    dialogs.answer({true});
    // Started from elsewhere, as by a shortcut with another working directory.
    const QString previousDirectory = QDir::currentPath();
    QTemporaryDir workingDirectory;
    ASSERT_TRUE(QDir::setCurrent(workingDirectory.path()));

    EXPECT_EQ(run(), FimAtualizacao::Encerra) << logged.join('|').toStdString();
    // The started program's record is polled for up to 30000 ms until it ends with a newline, so a
    // partly written line is not compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.read("iniciado").endsWith('\n'); }, 30000));
    EXPECT_EQ(scene.read("iniciado").trimmed(), QDir(scene.folder()).filePath("cadernal").toUtf8())
        << "the new program runs under the installed name";
    EXPECT_EQ(scene.read("cadernal"), UpdateScene::RunningProgram("novo"));
    EXPECT_TRUE(QFileInfo(QDir(scene.folder()).filePath("cadernal")).isExecutable());
    EXPECT_EQ(scene.read("cadernal3"), UpdateScene::RunningProgram("antigo")) << "the previous one is kept";
    EXPECT_EQ(scene.files(), (QStringList{"cadernal", "cadernal3", "iniciado"}))
        << "no download is left over";
    // The panel lines name cadernal3, cadernal2 and cadernal in turn, and the files afterwards
    // show cadernal2 gone and cadernal3 holding the old build.
    EXPECT_EQ(lines, (QStringList{"Deletanto [ cadernal3 ] !!!...", "Copiando [ cadernal2 ] !!!...",
                                  "Renomeando [ cadernal ] !!!...", "Iniciando [ cadernal ] !!!..."}));
    EXPECT_EQ(panel, (QList<bool>{true, false}));
    EXPECT_GT(waits, 0);
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.texts().join('|').toStdString();
    // Every path the update uses must resolve against the scene folder, not the working directory
    // set above.
    EXPECT_TRUE(QDir(workingDirectory.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << "nothing lands in the working directory";
    QDir::setCurrent(previousDirectory);

    // The new program carries the server's date, so its own start finds nothing newer.
    EXPECT_EQ(QFileInfo(QDir(scene.folder()).filePath("cadernal")).lastModified(), Day(11, 9, 30));
    // Nothing is newer now: the second run reaches the login and asks no new question.
    EXPECT_EQ(run(), FimAtualizacao::Login);
    EXPECT_EQ(questions().size(), 1);
}

TEST_F(ProgramUpdate, AMissingOrBadSignatureIsRefusedAndTheOldProgramStays) {
    struct Case {
        const char* name;
        Signature signature;
        const char* reason;
    };
    // Each case shows two boxes, the question and a warning naming the reason, and the expected
    // lines stop at the refusal with no rename or start.
    const Case cases[] = {
        {"no signature published", Signature::Missing, "assinatura ausente"},
        {"signed by another key", Signature::OtherKey, "assinatura inválida"},
        {"not a signature", Signature::Garbage, "assinatura inválida"},
        {"signature of other bytes", Signature::OfOtherBytes, "assinatura inválida"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        panel.clear();
        scene.install("antigo", Day(10, 8));
        scene.publish(UpdateScene::RunningProgram("novo"), Day(11, 8), c.signature);
        dialogs.answer({true});
        const qsizetype shown = dialogs.shown().size();

        EXPECT_EQ(run(), FimAtualizacao::Login);
        EXPECT_EQ(scene.read("cadernal"), UpdateScene::RunningProgram("antigo"));
        EXPECT_EQ(scene.files(), QStringList{"cadernal"}) << "the download is deleted, nothing was started";
        const QString refusal = QStringLiteral("Atualização recusada [ cadernal2 ]: %1 !!!...").arg(c.reason);
        EXPECT_EQ(lines,
                  (QStringList{"Deletanto [ cadernal3 ] !!!...", "Copiando [ cadernal2 ] !!!...", refusal}));
        EXPECT_EQ(panel, (QList<bool>{true, false}));
        ASSERT_EQ(dialogs.shown().size(), shown + 2);
        EXPECT_EQ(dialogs.shown().last().kind, DialogKind::Warning);
        EXPECT_EQ(dialogs.shown().last().text,
                  QStringLiteral("Atenção, a atualização foi recusada: %1.\nEntre em contato com o TI")
                      .arg(c.reason));
        EXPECT_TRUE(logged.filter("Update refused").size() > 0) << "the refusal is in the program's log";
    }
}

TEST_F(ProgramUpdate, ANewProgramThatFailsToStartIsReplacedByTheOldOneAgain) {
    scene.install("antigo", Day(10, 8));
    scene.publish(UpdateScene::FailingProgram(), Day(11, 8), Signature::Good);
    dialogs.answer({true});

    // A long start window: the failing program ends it at once.
    EXPECT_EQ(run(scene.configuracao(60000)), FimAtualizacao::Login);
    EXPECT_EQ(scene.read("cadernal"), UpdateScene::RunningProgram("antigo"));
    EXPECT_TRUE(QFileInfo(QDir(scene.folder()).filePath("cadernal")).isExecutable());
    EXPECT_EQ(scene.files(), QStringList{"cadernal"});
    // After the failed start the old build is back under cadernal and still executable, and the
    // panel gains Restaurando and a not-concluded line.
    EXPECT_EQ(lines, (QStringList{"Deletanto [ cadernal3 ] !!!...", "Copiando [ cadernal2 ] !!!...",
                                  "Renomeando [ cadernal ] !!!...", "Iniciando [ cadernal ] !!!...",
                                  "Restaurando [ cadernal ] !!!...",
                                  "Atualização não concluída [ cadernal2 ] !!!..."}));
    EXPECT_EQ(panel, (QList<bool>{true, false}));
    EXPECT_EQ(dialogs.texts().last(), "Atenção, a atualização não foi concluída.\nEntre em contato com o TI");
    // The failed start's exit status must appear in the program's log.
    EXPECT_FALSE(logged.filter("ended with status 3").isEmpty());
}

TEST_F(ProgramUpdate, AFailedConnectionOrListingIsReportedAndTheLoginFollows) {
    // A second server, built with its own permissions string and used by the last case; the file
    // put in its update folder makes that folder exist there.
    FtpTestServer noListing({.permissions = QStringLiteral("e")});
    ASSERT_TRUE(noListing.failure().isEmpty());
    noListing.put("/www/Cliente/Atualizacoes/cadernal2", "x");
    scene.install("antigo", Day(10, 8));
    struct Case {
        const char* name;
        std::function<void(ConfiguracaoAtualizacao&)> change;
        QString message;
    };
    // Connection failures (closed port, wrong password) and listing failures (missing folder,
    // refused listing) give different warnings; each case shows exactly one box and no panel line.
    const Case cases[] = {
        {"nothing listens", [](auto& c) { c.Porta = ClosedPort(); }, ErroConexao},
        {"wrong password", [](auto& c) { c.PassWord += "x"; }, ErroConexao},
        {"no update folder", [](auto& c) { c.Directory = "/www/Outra/"; }, ErroListagem},
        {"listing not allowed",
         [&](auto& c) {
             c.Porta = noListing.port();
             c.PassWord = noListing.account().password;
         },
         ErroListagem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfiguracaoAtualizacao configuracao = scene.configuracao();
        c.change(configuracao);
        const qsizetype shown = dialogs.shown().size();
        EXPECT_EQ(run(configuracao), FimAtualizacao::Login);
        ASSERT_EQ(dialogs.shown().size(), shown + 1);
        EXPECT_EQ(dialogs.shown().last().kind, DialogKind::Warning);
        EXPECT_EQ(dialogs.shown().last().text, c.message);
    }
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(scene.files(), QStringList{"cadernal"});
}

TEST_F(ProgramUpdate, NoInternetNoUpdateServerOrNoInstalledProgramMeansNoUpdateAndNoMessage) {
    scene.publish(UpdateScene::RunningProgram("novo"), Day(11, 8), Signature::Good);
    struct Case {
        const char* name;
        QString internet;
        QString host;
        bool installed;
    };
    // The first three cases never reach the FTP server; the last connects but finds no installed
    // program, so no case shows a dialog.
    const Case cases[] = {
        {"public address refuses", QStringLiteral("127.0.0.1:%1").arg(ClosedPort()), "127.0.0.1", true},
        {"no public address configured", "", "127.0.0.1", true},
        {"no update server configured", scene.internetAddress(), "", true},
        {"installed program not found", scene.internetAddress(), "127.0.0.1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The installed program is removed each time and put back only when the case has one.
        QFile::remove(QDir(scene.folder()).filePath("cadernal"));
        if (c.installed)
            scene.install("antigo", Day(10, 8));
        internetAddress = c.internet;
        ConfiguracaoAtualizacao configuracao = scene.configuracao();
        configuracao.Host = c.host;
        EXPECT_EQ(run(configuracao), FimAtualizacao::Login);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join('|').toStdString();
    }
    EXPECT_TRUE(lines.isEmpty());
    // Exactly one login across the four cases: only the last had both an update host and a
    // reachable internet address.
    EXPECT_EQ(scene.server().log().count("<- USER"), 1)
        << "only the check with a server and the internet connected to it";
}

} // namespace
} // namespace cadernal::testing

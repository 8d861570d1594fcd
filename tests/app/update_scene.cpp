/*
 * Sets up an updater test scene: a local update server, a listening socket whose address stands in
 * for the internet check, and a folder holding the installed program. configuracao and
 * writeSettings point the updater at that same server and key in two forms. install and publish
 * place a program locally and on the server, with a chosen kind of signature. RunningProgram
 * scripts record their start in "iniciado" and wait for "parar", a handshake that stopPrograms
 * completes.
 */
#include "tests/app/update_scene.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryFile>
#include <QTest>

namespace cadernal::testing {

namespace {

// Remote folder where publish puts the release and its signature. configuracao passes the same
// folder to the updater.
const QString Folder = QStringLiteral("/www/Cliente/Atualizacoes/");

} // namespace

UpdateScene::UpdateScene() {
    // Listens on any free local port, which internetAddress then reports. failure() flags the case
    // where listening did not succeed.
    internet_.listen(QHostAddress::LocalHost);
}

// A server problem is reported first. An empty result means the scene is ready.
QString UpdateScene::failure() const {
    if (!server_.failure().isEmpty())
        return server_.failure();
    return internet_.isListening() ? QString() : QStringLiteral("no public address");
}

// The file names match the ones install ("cadernal") and publish ("cadernal2", plus ".sig") use.
ConfiguracaoAtualizacao UpdateScene::configuracao(int startWindowMs) const {
    ConfiguracaoAtualizacao c;
    c.Host = QStringLiteral("127.0.0.1");
    c.Porta = server_.port();
    c.UserName = server_.account().user;
    c.PassWord = server_.account().password;
    c.Directory = Folder;
    c.FileNameDigitacaoP = QStringLiteral("cadernal");
    c.FileNameDigitacaoPRar = QStringLiteral("cadernal2");
    c.FileNameAnterior = QStringLiteral("cadernal3");
    c.ChavePublica = key_.publicKey;
    c.EsperaInicio = std::chrono::milliseconds(startWindowMs);
    return c;
}

// Unlike configuracao, this sets no directory and no download names. The key is stored as Base64
// text.
void UpdateScene::writeSettings(QSettings& settings, int startWindowMs) const {
    settings.setValue("Atualizacao/Host", "127.0.0.1");
    settings.setValue("Atualizacao/Porta", server_.port());
    settings.setValue("Atualizacao/Usuario", server_.account().user);
    settings.setValue("Atualizacao/Senha", server_.account().password);
    settings.setValue("Atualizacao/Instalado", "cadernal");
    settings.setValue("Atualizacao/ChavePublica", QString::fromLatin1(key_.publicKey.toBase64()));
    settings.setValue("Atualizacao/EsperaInicioMs", startWindowMs);
    settings.setValue("VerificaInternet/Endereco", internetAddress());
}

QString UpdateScene::internetAddress() const {
    return QStringLiteral("127.0.0.1:%1").arg(internet_.serverPort());
}

void UpdateScene::install(const QByteArray& mark, const QDateTime& modified) const {
    write(QStringLiteral("cadernal"), RunningProgram(mark));
    QFile file(folder_.filePath(QStringLiteral("cadernal")));
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    // setFileTime needs an open file. Append keeps the script just written unchanged.
    file.open(QIODevice::Append);
    file.setFileTime(modified, QFileDevice::FileModificationTime);
}

void UpdateScene::publish(const QByteArray& program, const QDateTime& modified, Signature signature) const {
    server_.put(Folder + "cadernal2", program, modified);
    QTemporaryFile signedFile;
    signedFile.open();
    // The signed copy goes to a temporary file because SignRelease takes a file name. OfOtherBytes
    // appends a line to it, so its signature does not match the published bytes.
    signedFile.write(signature == Signature::OfOtherBytes ? program + "\n# mudado" : program);
    signedFile.close();
    const QByteArray seed = signature == Signature::OtherKey ? NewReleaseKey().seed : key_.seed;
    switch (signature) {
    case Signature::Missing:
        return;
    case Signature::Garbage:
        // A buffer of ReleaseSignatureBytes copies of one byte: the right length, but not a
        // signature.
        server_.put(Folder + "cadernal2.sig", QByteArray(ReleaseSignatureBytes, '\x5a'));
        return;
    case Signature::Good:
    case Signature::OtherKey:
    case Signature::OfOtherBytes:
        server_.put(Folder + "cadernal2.sig", SignRelease(signedFile.fileName(), seed));
        return;
    }
}

QByteArray UpdateScene::RunningProgram(const QByteArray& mark) {
    // Polls every 0.05 s for up to 600 rounds, about 30 s, which matches stopPrograms' 30000 ms
    // wait. It removes "parar" as it ends.
    return "#!/bin/sh\n# " + mark +
           "\necho \"$0\" > iniciado\n"
           "i=0; while [ ! -e parar ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
           "rm -f parar\n";
}

QByteArray UpdateScene::FailingProgram() {
    return "#!/bin/sh\nexit 3\n";
}

QByteArray UpdateScene::read(const QString& name) const {
    QFile file(folder_.filePath(name));
    // Answers "(missing)" so an absent file is told apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void UpdateScene::write(const QString& name, const QByteArray& content) const {
    QFile file(folder_.filePath(name));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
}

QStringList UpdateScene::files() const {
    // Hidden files are included, and the names are sorted.
    return QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

bool UpdateScene::stopPrograms() const {
    // No "iniciado" means no program started, so there is nothing to stop.
    if (!QFile::exists(folder_.filePath(QStringLiteral("iniciado"))))
        return true;
    write(QStringLiteral("parar"), {});
    // It takes "parar" away as it ends; until then it holds the test's output open.
    return QTest::qWaitFor([this] { return !QFile::exists(folder_.filePath(QStringLiteral("parar"))); },
                           30000);
}

QDateTime Day(int day, int hour, int minute) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

} // namespace cadernal::testing

/*
 * Runs the program-update check before login. It checks the internet and the FTP server, lists the
 * update folder, and compares the day of the installed executable with the day of the published
 * one. Then it asks the teacher, and on Yes hands the open FTP session to InstalaAtualizacao.
 * Every failure or no-update case answers Login.
 */
#include "app/atualizacao_programa.h"

#include "app/instala_atualizacao.h"
#include "platform/ftp_client.h"
#include "platform/internet_check.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

namespace cadernal {

namespace {

const QString PergunteAtualizar =
    QStringLiteral("Atenção, Existe atualizações no Sistema. Deseja atualizar ? ");
const QString ErroConexao = QStringLiteral("Erro ao Conectar no FTP.\nEntre em contato com o TI");
const QString ErroListagem = QStringLiteral("Erro no FTP.\nEntre em contato com o TI");

FtpAccount Conta(const ConfiguracaoAtualizacao& c) {
    return {c.Host, c.Porta, c.UserName, c.PassWord};
}

} // namespace

bool ExisteAtualizacao(QDate local, QDate servidor) {
    return local < servidor;
}

FimAtualizacao AtualizaPrograma(const AmbienteAtualizacao& ambiente) {
    const ConfiguracaoAtualizacao& c = ambiente.configuracao;
    // An empty host or no internet skips the check without any message.
    if (c.Host.isEmpty() || !VerificaInternet(ambiente.enderecoInternet))
        return FimAtualizacao::Login;

    // Leaving this function disconnects, whatever happened.
    FtpClient ftp(Conta(c));
    // The hook runs while connecting and listing wait on the network.
    ftp.setWaitHook(ambiente.aguarda);
    if (const FtpResult conexao = ftp.connectToServer(); !conexao) {
        qWarning().noquote() << "Update server" << c.Host << "not reached:" << conexao.reason;
        Dialogs::instance().warning(ambiente.titulo, ErroConexao);
        return FimAtualizacao::Login;
    }
    QStringList nomes;
    if (const FtpResult listagem = ftp.list(c.Directory, nomes); !listagem) {
        qWarning().noquote() << "Update folder" << c.Directory << "not listed:" << listagem.reason;
        Dialogs::instance().warning(ambiente.titulo, ErroListagem);
        return FimAtualizacao::Login;
    }

    const QFileInfo instalado(QDir(ambiente.pasta).filePath(c.FileNameDigitacaoP));
    // A missing installed executable, or a listing without the published name, means there is
    // nothing to compare, so login follows quietly.
    if (!instalado.exists() || !nomes.contains(c.FileNameDigitacaoPRar))
        return FimAtualizacao::Login;
    QDateTime publicada;
    if (const FtpResult data = ftp.modificationTime(c.caminhoRemoto(c.FileNameDigitacaoPRar), publicada);
        !data) {
        qWarning().noquote() << "Update file's date not read:" << data.reason;
        return FimAtualizacao::Login;
    }
    // The server time is converted to local time before its calendar day is taken; a file
    // published later on the installed file's day counts as no update.
    if (!ExisteAtualizacao(instalado.lastModified().date(), publicada.toLocalTime().date()))
        return FimAtualizacao::Login;

    // Declining answers Encerra, so the program ends rather than going on to the login.
    if (!Dialogs::instance().question(ambiente.titulo, PergunteAtualizar))
        return FimAtualizacao::Encerra;
    // The same FTP session is reused for the download; a failed install falls back to the login.
    return InstalaAtualizacao(ftp, ambiente, publicada) ? FimAtualizacao::Encerra : FimAtualizacao::Login;
}

} // namespace cadernal

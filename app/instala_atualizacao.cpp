#include "app/instala_atualizacao.h"

#include "platform/file_replacement.h"
#include "platform/ftp_client.h"
#include "platform/program_start.h"
#include "platform/release_signature.h"
#include "ui/dialogs.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryFile>
#include <QtDebug>

#include <memory>

namespace cadernal {

namespace {

// No executable of ours is larger; a server that sends more is not sending one.
constexpr qint64 MaxPrograma = qint64(512) << 20;
// A signature is 64 bytes; a larger file is read far enough to be refused as invalid.
constexpr qint64 MaxAssinatura = 1024;

QString Linha(const QString& passo, const QString& nome) {
    return QStringLiteral("%1 [ %2 ] !!!...").arg(passo, nome);
}

// Shows the log panel for its lifetime.
class PainelVisivel {
public:
    explicit PainelVisivel(const std::function<void(bool)>& mostra) : mostra_(mostra) { mostra_(true); }
    ~PainelVisivel() { mostra_(false); }
    PainelVisivel(const PainelVisivel&) = delete;
    PainelVisivel& operator=(const PainelVisivel&) = delete;

private:
    const std::function<void(bool)>& mostra_; // shows or hides the panel
};

} // namespace

bool InstalaAtualizacao(FtpClient& ftp, const AmbienteAtualizacao& ambiente, const QDateTime& dataPublicada) {
    const ConfiguracaoAtualizacao& c = ambiente.configuracao;
    const QDir pasta(ambiente.pasta);
    const PainelVisivel painel(ambiente.mostraPainel);
    const auto falha = [&](const QString& motivo) {
        qWarning().noquote() << "Update not installed:" << motivo;
        ambiente.registra(Linha(QStringLiteral("Atualização não concluída"), c.FileNameDigitacaoPRar));
        Dialogs::instance().warning(
            ambiente.titulo,
            QStringLiteral("Atenção, a atualização não foi concluída.\nEntre em contato com o TI"));
        return false;
    };
    const auto recusa = [&](const QString& motivo) {
        qWarning().noquote() << "Update refused:" << c.FileNameDigitacaoPRar << motivo;
        ambiente.registra(
            QStringLiteral("Atualização recusada [ %1 ]: %2 !!!...").arg(c.FileNameDigitacaoPRar, motivo));
        Dialogs::instance().warning(ambiente.titulo,
                                    QStringLiteral("Atenção, a atualização foi recusada: %1.\n"
                                                   "Entre em contato com o TI")
                                        .arg(motivo));
        return false;
    };

    // A left-over of an earlier update; a missing one is no error.
    ambiente.registra(Linha(QStringLiteral("Deletanto"), c.FileNameAnterior));
    QFile::remove(pasta.filePath(c.FileNameAnterior));

    ambiente.registra(Linha(QStringLiteral("Copiando"), c.FileNameDigitacaoPRar));
    // Beside the installed file, so that a rename puts it in place; deleted whenever it is not.
    auto novo = std::make_unique<QTemporaryFile>(
        pasta.filePath(u'.' + c.FileNameDigitacaoPRar + QStringLiteral("-XXXXXX")));
    if (!novo->open())
        return falha(novo->errorString());
    if (const FtpResult copia = ftp.download(c.caminhoRemoto(c.FileNameDigitacaoPRar), *novo, MaxPrograma);
        !copia)
        return falha(copia.reason);
    QByteArray assinatura;
    QBuffer destino(&assinatura);
    destino.open(QIODevice::WriteOnly);
    const FtpResult assinada = ftp.download(c.caminhoRemoto(c.FileNameDigitacaoPRar + QStringLiteral(".sig")),
                                            destino, MaxAssinatura);
    ftp.disconnect();
    // The server's date goes with the file, so that the next start finds no newer one.
    if (!novo->flush() || !novo->setFileTime(dataPublicada, QFileDevice::FileModificationTime))
        return falha(novo->errorString());
    if (assinada.kind == FtpResult::Kind::NotFound)
        return recusa(QStringLiteral("assinatura ausente"));
    if (!assinada)
        return falha(assinada.reason);
    if (!VerifyRelease(novo->fileName(), assinatura, c.ChavePublica))
        return recusa(QStringLiteral("assinatura inválida"));

    ambiente.registra(Linha(QStringLiteral("Renomeando"), c.FileNameDigitacaoP));
    const FileReplacement troca(pasta.filePath(c.FileNameDigitacaoP), pasta.filePath(c.FileNameAnterior));
    if (const auto erro = troca.replaceWith(novo->fileName()))
        return falha(*erro);
    // It is the installed executable now. Qt holds a temporary file open for writing until
    // the object goes, and such a file cannot be run.
    novo->setAutoRemove(false);
    novo.reset();

    ambiente.registra(Linha(QStringLiteral("Iniciando"), c.FileNameDigitacaoP));
    const ProgramStart inicio =
        StartAndWatch(pasta.filePath(c.FileNameDigitacaoP), ambiente.pasta, c.EsperaInicio, ambiente.aguarda);
    if (inicio.running)
        return true;
    ambiente.registra(Linha(QStringLiteral("Restaurando"), c.FileNameDigitacaoP));
    if (const auto erro = troca.restore())
        qCritical().noquote() << "The previous program was not put back:" << *erro;
    return falha(inicio.reason);
}

} // namespace cadernal

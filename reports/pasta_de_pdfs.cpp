/*
 * Checks a chosen folder, writes each report handed to it as a PDF file there, and sorts the file
 * names into saved and failed so that one message can report the whole run. Call recusa first,
 * then salva once per document, then mensagem, which reads both lists.
 */
#include "reports/pasta_de_pdfs.h"

#include "classroom/file_names.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace cadernal {

QString NomeDoPdf(const QStringList& partes) {
    return NomeDeArquivo(partes, QStringLiteral(".pdf"));
}

PastaDePdfs::PastaDePdfs(QString pasta) : pasta_(std::move(pasta)) {}

QString PastaDePdfs::recusa() const {
    const QFileInfo info(pasta_);
    if (pasta_.isEmpty() || !info.exists())
        return QStringLiteral("Atenção, a pasta \"%1\" não existe !!!...").arg(pasta_);
    if (!info.isDir())
        return QStringLiteral("Atenção, \"%1\" não é uma pasta !!!...").arg(pasta_);
    // A real temporary file proves the folder accepts writes; QTemporaryFile removes it when teste
    // leaves scope.
    QTemporaryFile teste(QDir(pasta_).filePath(QStringLiteral("cadernal-XXXXXX.tmp")));
    if (!teste.open())
        return QStringLiteral("Atenção, não é possível gravar na pasta \"%1\" !!!...").arg(pasta_);
    return {};
}

bool PastaDePdfs::salva(const QStringList& partes, report::Report& relatorio) {
    const QString nome = NomeDoPdf(partes);
    const bool gravado = relatorio.exportPdf(QDir(pasta_).filePath(nome));
    (gravado ? salvos_ : falhas_) << nome;
    return gravado;
}

QString PastaDePdfs::mensagem() const {
    // Both lists are empty only when salva was never called.
    if (salvos_.isEmpty() && falhas_.isEmpty())
        return QStringLiteral("Atenção, não há documento para salvar !!!...");
    QString texto;
    if (!salvos_.isEmpty())
        texto += QStringLiteral("Documentos salvos em \"%1\":\n%2").arg(pasta_, salvos_.join('\n'));
    if (!falhas_.isEmpty())
        texto += (texto.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                 QStringLiteral("Atenção, não foi possível salvar:\n%1").arg(falhas_.join('\n'));
    return texto;
}

} // namespace cadernal

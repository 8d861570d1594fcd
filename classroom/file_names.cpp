#include "classroom/file_names.h"

namespace cadernal {

namespace {

constexpr int kMaximoDoNome = 150; // characters before the extension

QString Limpa(const QString& parte) {
    QString limpa;
    for (const QChar c : parte) {
        const bool proibido = c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
                              QStringLiteral("/\\:*?\"<>|").contains(c);
        limpa += proibido ? QChar('_') : c;
    }
    return limpa.simplified();
}

} // namespace

QString NomeDeArquivo(const QStringList& partes, const QString& extensao) {
    QStringList limpas;
    for (const QString& parte : partes)
        if (const QString limpa = Limpa(parte); !limpa.isEmpty())
            limpas << limpa;
    QString nome = limpas.join(QStringLiteral(" - "));
    // A name starting with a dot would be hidden, or ".." a way out of the folder.
    while (nome.startsWith('.'))
        nome[0] = '_';
    nome = nome.left(kMaximoDoNome).trimmed();
    return (nome.isEmpty() ? QStringLiteral("documento") : nome) + extensao;
}

} // namespace cadernal

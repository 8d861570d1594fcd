#pragma once

#include <QString>
#include <QStringList>

namespace cadernal {

// A file name made of its parts joined by " - " with the extension (".pdf", ".csv"): whatever in
// the parts could change the path or the name's meaning (path separators, characters a file
// system refuses, control characters, leading dots) becomes "_"; spaces are squeezed and the name
// is cut to a length every file system takes.
QString NomeDeArquivo(const QStringList& partes, const QString& extensao);

} // namespace cadernal

#pragma once

#include "report/report.h"

#include <QString>
#include <QStringList>

namespace cadernal {

// A file name made of its parts joined by " - " with ".pdf": whatever in the parts could
// change the path or the name's meaning (path separators, characters a file system refuses,
// control characters, leading dots) becomes "_"; spaces are squeezed and the name is cut to a
// length every file system takes.
QString NomeDoPdf(const QStringList& partes);

// Saves printed documents as PDF files into one folder, without a preview, and keeps what was
// saved and what failed for the teacher's message. Knows nothing of the documents: the screens
// that print hand it each report with the parts of its name.
class PastaDePdfs {
public:
    explicit PastaDePdfs(QString pasta);

    // Why nothing can be saved in the folder (missing, not a folder, refused a file); empty
    // when it takes files.
    QString recusa() const;
    // Writes the report as NomeDoPdf(partes) in the folder; false when the file could not be
    // written. An existing file of that name is replaced.
    bool salva(const QStringList& partes, report::Report& relatorio);

    const QStringList& salvos() const { return salvos_; }
    const QStringList& falhas() const { return falhas_; }
    // The teacher's message: the files saved and those that failed, or that there was nothing.
    QString mensagem() const;

private:
    QString pasta_;
    QStringList salvos_; // file names written
    QStringList falhas_; // file names that could not be written
};

} // namespace cadernal

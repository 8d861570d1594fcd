#pragma once

#include <QString>

#include <optional>

namespace cadernal {

// Replaces an installed file by a new one from the same folder, keeping the previous one
// under a backup name. The installed name never goes missing and never names half a
// file: the new file arrives whole on disk and takes the name by one atomic rename.
class FileReplacement {
public:
    // Full paths, both in the new file's folder (a rename never crosses file systems).
    FileReplacement(QString installed, QString backup);

    // Copies the installed file to the backup name, gives `incoming` the installed file's
    // permissions and renames it over the installed name. Nothing, or the reason it failed;
    // on failure the installed file is as it was.
    std::optional<QString> replaceWith(const QString& incoming) const;
    // Renames the backup back over the installed name. Nothing, or the reason it failed.
    std::optional<QString> restore() const;

private:
    QString installed_; // the name the program is started by
    QString backup_;    // where the previous file is kept
};

} // namespace cadernal

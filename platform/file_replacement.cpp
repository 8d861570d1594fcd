/*
 * Swaps an installed file for a new one using std::filesystem and fsync. The installed file is
 * first copied to the backup name. The new file then takes its permissions, is flushed to disk and
 * is renamed over the installed name. Last, the folder is flushed so that the rename itself lasts.
 * restore renames the backup back, and each failed step becomes a short reason.
 */
#include "platform/file_replacement.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace cadernal {

namespace fs = std::filesystem;

namespace {

fs::path PathOf(const QString& path) {
    return fs::path(path.toStdString());
}

QString Reason(const char* step, const std::error_code& error) {
    return QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromStdString(error.message());
}

// Flushes a file's or a folder's contents to the disk, so that a rename is not seen
// before the bytes it names after a power cut.
bool SyncToDisk(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

FileReplacement::FileReplacement(QString installed, QString backup)
    : installed_(std::move(installed)), backup_(std::move(backup)) {}

std::optional<QString> FileReplacement::replaceWith(const QString& incoming) const {
    std::error_code error;
    // The status is read first so that its permissions can pass to the new file; a missing
    // installed file stops here, before anything is touched.
    const fs::file_status installed = fs::status(PathOf(installed_), error);
    if (error)
        return Reason("installed file", error);
    fs::copy_file(PathOf(installed_), PathOf(backup_), fs::copy_options::overwrite_existing, error);
    if (error)
        return Reason("backup", error);
    // From here a failure leaves the installed file alone, so its copy goes.
    const auto dropBackup = [this](QString reason) {
        std::error_code ignored;
        fs::remove(PathOf(backup_), ignored);
        return std::optional<QString>(std::move(reason));
    };
    fs::permissions(PathOf(incoming), installed.permissions(), error);
    if (error)
        return dropBackup(Reason("permissions", error));
    if (!SyncToDisk(incoming))
        return dropBackup(QStringLiteral("new file: not flushed to disk"));
    fs::rename(PathOf(incoming), PathOf(installed_), error);
    if (error)
        return dropBackup(Reason("rename", error));
    // A failed flush of the folder is ignored, because the rename has already happened and the
    // replacement counts as done.
    SyncToDisk(QFileInfo(installed_).absolutePath());
    return std::nullopt;
}

std::optional<QString> FileReplacement::restore() const {
    std::error_code error;
    // The backup is moved rather than copied, so after a restore the backup name no longer exists.
    fs::rename(PathOf(backup_), PathOf(installed_), error);
    if (error)
        return Reason("restore", error);
    SyncToDisk(QFileInfo(installed_).absolutePath());
    return std::nullopt;
}

} // namespace cadernal

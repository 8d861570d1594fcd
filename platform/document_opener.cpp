#include "platform/document_opener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace cadernal {

bool OpenDocument(const QString& path) {
    const QFileInfo document(QDir::current(), path);
    // A missing file would make some desktops show their own error box.
    if (!document.isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(document.absoluteFilePath()));
}

} // namespace cadernal

/*
 * Claims file URLs for this object while it lives, so every document the program asks to open is
 * appended to urls.
 */
#include "tests/ui/opened_urls.h"

#include <QDesktopServices>

namespace cadernal::testing {

OpenedUrls::OpenedUrls() {
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

OpenedUrls::~OpenedUrls() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void OpenedUrls::open(const QUrl& url) {
    urls.append(url);
}

} // namespace cadernal::testing

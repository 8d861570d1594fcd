#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace cadernal::testing {

// Stands in for the desktop's viewer of local files while it lives, recording
// every document the program asks the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls();
    ~OpenedUrls() override;
    OpenedUrls(const OpenedUrls&) = delete;
    OpenedUrls& operator=(const OpenedUrls&) = delete;

    QList<QUrl> urls; // in the order asked

public slots:
    void open(const QUrl& url);
};

} // namespace cadernal::testing

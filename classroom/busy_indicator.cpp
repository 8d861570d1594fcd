#include "classroom/busy_indicator.h"

#include <QApplication>
#include <QLabel>

namespace cadernal {

BusyIndicator::BusyIndicator(QLabel* statusLine, const QString& text) : statusLine_(statusLine) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (statusLine_)
        statusLine_->setText(text);
    // Paints what changed (the closed question, the text) without taking the teacher's keys.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BusyIndicator::~BusyIndicator() {
    if (statusLine_)
        statusLine_->clear();
    QApplication::restoreOverrideCursor();
}

} // namespace cadernal

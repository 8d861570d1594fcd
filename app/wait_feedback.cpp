/*
 * Pairs one override-cursor push with one pop through a static flag, so repeated waits never stack
 * cursors; each waiting call repaints without taking user input.
 */
#include "app/wait_feedback.h"

#include <QApplication>
#include <QCursor>

namespace cadernal {

void ShowWaiting(bool ended) {
    static bool busy = false; // the cursor is ours to restore
    if (ended) {
        if (busy)
            QApplication::restoreOverrideCursor();
        busy = false;
        return;
    }
    if (!busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    busy = true;
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace cadernal

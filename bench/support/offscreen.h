#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace cadernal::bench {

// Screens in a benchmark run offscreen unless a platform is named; call before the application.
inline void UseOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Enter on a control, as the teacher presses it.
inline void PressEnter(QWidget* control) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
}

} // namespace cadernal::bench

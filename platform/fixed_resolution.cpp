/*
 * Reports the primary screen's size, or an empty QSize when there is no screen, and refuses every
 * mode change.
 */
#include "platform/fixed_resolution.h"

#include <QGuiApplication>
#include <QScreen>

namespace cadernal {

QSize FixedResolution::current() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->size() : QSize();
}

bool FixedResolution::change(int, int) {
    return false;
}

} // namespace cadernal

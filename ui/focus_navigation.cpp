/*
 * Walks the focus chain from a control to the next or previous widget Tab would reach in the same
 * window.
 */
#include "ui/focus_navigation.h"

#include <QWidget>

namespace cadernal {

namespace {

bool TakesTabFocus(const QWidget* w) {
    // A target must accept Tab focus, be visible within its window and enabled, and not pass its
    // focus to a proxy.
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(w->window()) && w->isEnabled() &&
           w->focusProxy() == nullptr;
}

} // namespace

bool MoveFocus(QWidget* from, bool forward) {
    QWidget* window = from->window();
    // The chain is circular: coming back to `from` means no other control qualified, and the focus
    // stays put.
    for (QWidget* w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w != window && w->window() == window && TakesTabFocus(w)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace cadernal

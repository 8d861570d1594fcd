#include "ui/focus_highlight.h"

#include <QPointer>
#include <QWidget>

namespace cadernal::FocusHighlight {

namespace {

// The holder and how it gives its colours back; the pointer clears itself when the
// control is destroyed, so a gone control is never called.
struct Holder {
    QPointer<QWidget> control;
    std::function<void()> restore;
};

Holder& current() {
    static Holder holder;
    return holder;
}

} // namespace

void take(QWidget* control, std::function<void()> restore) {
    Holder& h = current();
    if (h.control != control) {
        // Moved out first: restoring may call release() for the old holder.
        Holder previous = std::move(h);
        h = {};
        if (previous.control && previous.restore)
            previous.restore();
    }
    h = {control, std::move(restore)};
}

void release(QWidget* control) {
    Holder& h = current();
    if (h.control == control)
        h = {};
}

QWidget* holder() {
    return current().control;
}

} // namespace cadernal::FocusHighlight

#pragma once

#include <functional>

class QWidget;

namespace cadernal {

// The one input control that shows the focus colours. Focus events do not always come
// in pairs (a dialog sends its focus widget a focus-in before its window is active,
// and again when it is; a handler may open a window while the focus is on its way), so
// a control that takes the colours first takes them off the one that held them.
namespace FocusHighlight {

// `control` shows the focus colours now; `restore` gives the previous holder, if another
// one and still alive, its own colours back.
void take(QWidget* control, std::function<void()> restore);
// `control` gave its own colours back.
void release(QWidget* control);
// The control showing the focus colours, if any.
QWidget* holder();

} // namespace FocusHighlight

} // namespace cadernal

#pragma once

class QWidget;

namespace cadernal {

// Moves the focus from `from` to the next (or previous) control of its window in
// tab order, as Tab and Shift+Tab would; answers whether the focus moved.
bool MoveFocus(QWidget* from, bool forward);

} // namespace cadernal

#pragma once

#include <QPixmap>

namespace cadernal {

// The small state pictures of the screens (yes, no, seen), drawn at run time.
namespace StateIcons {
QPixmap Yes();  // green disc with a tick: resolved, closed
QPixmap No();   // red disc with a cross: not resolved, not closed
QPixmap Seen(); // open envelope with a tick: answered by the teacher
} // namespace StateIcons

} // namespace cadernal

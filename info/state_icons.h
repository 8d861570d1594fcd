#pragma once

#include <QPixmap>

namespace cadernal {

// The small state pictures of the messages screen, drawn at run time.
namespace IconesEstado {
QPixmap Sim();   // green disc with a tick: resolved, closed
QPixmap Nao();   // red disc with a cross: not resolved, not closed
QPixmap Visto(); // open envelope with a tick: answered by the teacher
} // namespace IconesEstado

} // namespace cadernal

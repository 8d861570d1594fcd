#pragma once

class QWidget;

namespace cadernal {

class TDM;
struct Pendencia;

// Opens the screen that takes an entry of the panel of missing records, as the menu opens it
// (a fresh instance, modal, its datasets closed afterwards), standing on the entry: the class
// selection set to its class and subject, then the attendance entry at the lesson day, the
// content at that day, the evaluation overview at the bimester with its sheet read, the bimester
// closing at the bimester on the class and subject's row, or the grade stub of the class.
void AbrePendencia(TDM& dm, const Pendencia& pendencia, QWidget* owner);

} // namespace cadernal

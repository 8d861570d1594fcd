#pragma once

#include <QColor>

class QWidget;

namespace cadernal {

// The fixed colours of the program's forms and grids.
namespace Cores {
inline const QColor Zebra{192, 220, 192}; // money-green: odd grid rows and coloured controls
inline const QColor Foco{255, 255, 202};  // light yellow: a control that has the focus
inline const QColor Fundo{Qt::white};     // a coloured form's background
inline const QColor Texto{Qt::black};
} // namespace Cores

// A control's background and text colours, read from and written to the palette
// roles its style paints with (a drop-down without an edit box paints as a button).
struct ControlColours {
    QColor background; // fill behind the text
    QColor text;       // the text's colour

    static ControlColours of(const QWidget* control);
    void applyTo(QWidget* control) const;
};

} // namespace cadernal

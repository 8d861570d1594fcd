/*
 * Reads and writes a control's fill and text colours through its palette. The roles depend on how
 * the control paints: a non-editable QComboBox uses Button and ButtonText, and any other widget
 * uses Base and Text.
 */
#include "ui/colours.h"

#include <QComboBox>
#include <QPalette>
#include <QWidget>

namespace cadernal {

namespace {

bool PaintsAsButton(const QWidget* control) {
    const auto* combo = qobject_cast<const QComboBox*>(control);
    return combo != nullptr && !combo->isEditable();
}

QPalette::ColorRole BackgroundRole(const QWidget* control) {
    return PaintsAsButton(control) ? QPalette::Button : QPalette::Base;
}

QPalette::ColorRole TextRole(const QWidget* control) {
    return PaintsAsButton(control) ? QPalette::ButtonText : QPalette::Text;
}

} // namespace

ControlColours ControlColours::of(const QWidget* control) {
    const QPalette& palette = control->palette();
    return {palette.color(BackgroundRole(control)), palette.color(TextRole(control))};
}

void ControlColours::applyTo(QWidget* control) const {
    // Starts from the control's current palette so every other role keeps its colour.
    QPalette palette = control->palette();
    palette.setColor(BackgroundRole(control), background);
    palette.setColor(TextRole(control), text);
    control->setPalette(palette);
}

} // namespace cadernal

#pragma once

#include <QString>

class QWidget;

namespace cadernal {

// The tip a ribbon button shows on hover: a bold header, a description and a footer.
struct ScreenTip {
    QString header;      // bold first line
    QString description; // what the button does
    QString footer;      // the hint under a rule

    // The tip as the rich text a tooltip shows.
    QString toHtml() const;
};

// Gives a control the balloon hint written "TITLE|text|image" (the image part is not shown).
void SetBalloonHint(QWidget* control, const QString& hint);

} // namespace cadernal

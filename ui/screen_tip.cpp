/*
 * Tips become tooltip rich text with each part escaped, so markup in them shows as typed; a
 * balloon hint missing its text part gets an empty description.
 */
#include "ui/screen_tip.h"

#include <QStringList>
#include <QWidget>

namespace cadernal {

QString ScreenTip::toHtml() const {
    return QStringLiteral("<b>%1</b><p>%2</p><hr/><i>%3</i>")
        .arg(header.toHtmlEscaped(), description.toHtmlEscaped(), footer.toHtmlEscaped());
}

void SetBalloonHint(QWidget* control, const QString& hint) {
    const QStringList parts = hint.split('|');
    control->setToolTip(ScreenTip{parts.value(0), parts.value(1), {}}.toHtml());
}

} // namespace cadernal

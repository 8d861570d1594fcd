#include "ui/screen_tip.h"

namespace cadernal {

QString ScreenTip::toHtml() const {
    return QStringLiteral("<b>%1</b><p>%2</p><hr/><i>%3</i>")
        .arg(header.toHtmlEscaped(), description.toHtmlEscaped(), footer.toHtmlEscaped());
}

} // namespace cadernal

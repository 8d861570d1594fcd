#pragma once

#include <QString>

namespace cadernal {

// The tip a ribbon button shows on hover: a bold header, a description and a footer.
struct ScreenTip {
    QString header;
    QString description;
    QString footer;

    // The tip as the rich text a tooltip shows.
    QString toHtml() const;
};

} // namespace cadernal

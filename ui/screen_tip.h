#pragma once

#include <QString>

namespace cadernal {

// The tip a ribbon button shows on hover: a bold header, a description and a footer.
struct ScreenTip {
    QString header;      // bold first line
    QString description; // what the button does
    QString footer;      // the hint under a rule

    // The tip as the rich text a tooltip shows.
    QString toHtml() const;
};

} // namespace cadernal

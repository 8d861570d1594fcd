#pragma once

#include <QString>

#include <string>

namespace cadernal {

// One column of a data grid: its title, the field it shows, its width in pixels
// and how its cells and its title are aligned.
struct GridColumn {
    QString title;                                // the header's text
    std::string fieldName;                        // the field shown
    int width = 64;                               // pixels
    Qt::Alignment alignment = Qt::AlignLeft;      // of the cells' texts
    Qt::Alignment titleAlignment = Qt::AlignLeft; // of the header's text
};

} // namespace cadernal

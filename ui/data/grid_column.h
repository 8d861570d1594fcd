#pragma once

#include <QString>

#include <string>

namespace cadernal {

// One column of a data grid: its title, the field it shows, its width in pixels
// and how its cells and its title are aligned.
struct GridColumn {
    QString title;
    std::string fieldName;
    int width = 64;
    Qt::Alignment alignment = Qt::AlignLeft;
    Qt::Alignment titleAlignment = Qt::AlignLeft;
};

} // namespace cadernal

#pragma once

#include <QFont>
#include <QString>

namespace cadernal::report {

// How a text prints: family, size in points, weight and slant.
struct TextStyle {
    double points = 8;
    bool bold = false;
    bool italic = false;
    QString family = QStringLiteral("DejaVu Sans");

    // Unhinted, so that a text measures the same on paper, in a PDF and on screen.
    QFont font() const {
        QFont f(family);
        f.setPointSizeF(points);
        f.setBold(bold);
        f.setItalic(italic);
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }
};

} // namespace cadernal::report

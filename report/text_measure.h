#pragma once

#include "text_style.h"

#include <QStringList>

namespace cadernal::report {

// Measures texts in millimetres against one fixed resolution, so that a report breaks
// its lines and pages the same way whatever it is painted on afterwards.
class TextMeasure {
public:
    // Height of one line of the style.
    static double lineHeight(const TextStyle& style);
    static double width(const QString& text, const TextStyle& style);
    // The text broken into lines no wider than `widthMm`: at the text's own line breaks,
    // between words, and inside a word longer than a whole line.
    static QStringList wrap(const QString& text, const TextStyle& style, double widthMm);
};

} // namespace cadernal::report

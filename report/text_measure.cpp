/*
 * Measures text in millimetres for layout. Every metric comes from a 1x1 image set to 600 dots per
 * inch, so the sizes follow the PDF writer's resolution and not the screen's. Each result is
 * divided by dots per millimetre to give millimetres again. wrap splits the text into paragraphs
 * at newlines and breaks each one with QTextLayout.
 */
#include "text_measure.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

namespace cadernal::report {

namespace {

// 600 dots per inch is about 23.62 dots per millimetre.
constexpr double kDotsPerMm = 600 / 25.4;

// The device every text is measured on.
const QImage& reference() {
    // Built once, on first use, and shared by every measurement after that.
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(kDotsPerMm * 1000));
        i.setDotsPerMeterY(qRound(kDotsPerMm * 1000));
        return i;
    }();
    return image;
}

} // namespace

double TextMeasure::lineHeight(const TextStyle& style) {
    return QFontMetricsF(style.font(), &reference()).lineSpacing() / kDotsPerMm;
}

double TextMeasure::width(const QString& text, const TextStyle& style) {
    return QFontMetricsF(style.font(), &reference()).horizontalAdvance(text) / kDotsPerMm;
}

QStringList TextMeasure::wrap(const QString& text, const TextStyle& style, double widthMm) {
    QStringList lines;
    QString plain = text;
    // Windows line ends become plain newlines, so no carriage return is left at the end of a line.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextOption option;
    // A word wider than the box is broken mid-word rather than left to overflow.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& paragraph : plain.split(QLatin1Char('\n'))) {
        // An empty paragraph keeps its blank line: "a\n\nb" gives "a", "" and "b".
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        QTextLayout layout(paragraph, style.font(), const_cast<QImage*>(&reference()));
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthMm * kDotsPerMm);
            QString piece = paragraph.mid(line.textStart(), line.textLength());
            // Trailing spaces left at a break are removed, so each line holds only the text it
            // shows.
            while (!piece.isEmpty() && piece.back().isSpace())
                piece.chop(1);
            lines << piece;
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace cadernal::report

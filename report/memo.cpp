/*
 * A memo keeps its text already wrapped: setText and setStyle both rewrap it to the box width.
 * place adds one left-aligned TextOp per line, each lineHeight_ below the one before. neededBottom
 * tells the band how far down those lines reach.
 */
#include "memo.h"

#include "text_measure.h"

namespace cadernal::report {

Memo::Memo(QString name, QRectF geometry, TextStyle style)
    : Printable(std::move(name), geometry), style_(std::move(style)),
      lineHeight_(TextMeasure::lineHeight(style_)) {}

void Memo::setText(QString text) {
    text_ = std::move(text);
    rewrap();
}

void Memo::setStyle(const TextStyle& style) {
    style_ = style;
    lineHeight_ = TextMeasure::lineHeight(style_);
    rewrap();
}

void Memo::rewrap() {
    // Empty text gives no lines at all, so neededBottom falls back to the box's own height.
    lines_ = text_.isEmpty() ? QStringList() : TextMeasure::wrap(text_, style_, geometry().width());
}

double Memo::neededBottom() const {
    // With top 5, height 6 and three lines of 4.2 mm, the lines need 12.6, so the answer is 17.6.
    return geometry().top() + std::max(geometry().height(), lines_.size() * lineHeight_);
}

void Memo::place(Placement& at) const {
    const QRectF box = placed(at);
    for (int i = 0; i < lines_.size(); ++i) {
        // A blank line is skipped but still takes its row, because i keeps counting.
        if (lines_[i].isEmpty())
            continue;
        at.ops.push_back(
            TextOp{.rect = QRectF(box.left(), box.top() + i * lineHeight_, box.width(), lineHeight_),
                   .text = lines_[i],
                   .style = style_,
                   .colour = colour(),
                   .align = Qt::AlignLeft | Qt::AlignVCenter,
                   .pageTotal = false});
    }
}

} // namespace cadernal::report

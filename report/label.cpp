/*
 * A label adds at most one TextOp, aligned in its box. An onPrint event, when set, supplies the
 * text in place of text(), and an empty result adds nothing.
 */
#include "label.h"

namespace cadernal::report {

Label::Label(QString name, QRectF geometry, QString caption, TextStyle style, Qt::Alignment align)
    : Printable(std::move(name), geometry), caption_(std::move(caption)), style_(std::move(style)),
      align_(align) {}

// Shared with subclasses, which may change the returned op before adding it, as the page-number
// label does with pageTotal.
TextOp Label::textOp(const Placement& at, QString text) const {
    return TextOp{.rect = placed(at),
                  .text = std::move(text),
                  .style = style_,
                  .colour = colour(),
                  .align = align_,
                  .pageTotal = false};
}

void Label::place(Placement& at) const {
    QString printed = onPrint ? onPrint() : text();
    if (!printed.isEmpty())
        at.ops.push_back(textOp(at, std::move(printed)));
}

} // namespace cadernal::report

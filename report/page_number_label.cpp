#include "page_number_label.h"

namespace cadernal::report {

PageNumberLabel::PageNumberLabel(QString name, QRectF geometry, QString format, TextStyle style,
                                 Qt::Alignment align)
    : Label(std::move(name), geometry, std::move(format), std::move(style), align) {}

void PageNumberLabel::place(Placement& at) const {
    // The page is known now; the number of pages only once the report has run.
    const QString format = text();
    TextOp op = textOp(at, format.arg(at.page));
    op.pageTotal = format.contains(QStringLiteral("%2"));
    at.ops.push_back(std::move(op));
}

} // namespace cadernal::report

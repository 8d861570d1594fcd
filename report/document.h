#pragma once

#include "text_style.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <variant>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace cadernal::report {

// The drawing of a page, in millimetres from the paper's top-left corner.
struct TextOp {
    QRectF rect;
    QString text;
    TextStyle style;
    QColor colour;
    Qt::Alignment align;
    bool pageTotal = false; // the text holds "%1", the number of pages, filled when painted
};
struct LineOp {
    QPointF from;
    QPointF to;
    double width; // pen width in millimetres
    QColor colour;
};
struct RectOp {
    QRectF rect;
    double width; // pen width in millimetres; 0 draws no frame
    QColor colour;
    QColor fill; // invalid: not filled
};
struct ImageOp {
    QRectF rect;
    QImage image;
};
using DrawOp = std::variant<TextOp, LineOp, RectOp, ImageOp>;

// One page as a report laid it out.
struct Page {
    std::vector<DrawOp> ops;
};

// The pages of a report once it ran: painted as often as needed (preview, printer,
// PDF) without running the report's events again.
class Document {
public:
    Document() = default;
    Document(QSizeF paperMm, std::vector<Page> pages, QString title);

    int pageCount() const { return int(pages_.size()); }
    const Page& page(int index) const { return pages_.at(size_t(index)); }
    QSizeF paperSize() const { return paper_; }
    // The print-job title (also the PDF's title).
    const QString& title() const { return title_; }

    // Paints one page on a device with `dotsPerMm` dots per millimetre, paper corner at 0,0.
    void paintPage(QPainter& painter, int index, double dotsPerMm) const;
    // A page as a white picture of that resolution.
    QImage pageImage(int index, double dotsPerMm) const;
    // Every page on a printer or PDF writer already set to the paper; false when it
    // cannot be painted on (a file that cannot be written).
    bool paintAll(QPagedPaintDevice& device) const;
    // Writes a PDF file; false when the file cannot be written.
    bool writePdf(const QString& path) const;

private:
    QSizeF paper_{210, 297};
    std::vector<Page> pages_;
    QString title_;
};

} // namespace cadernal::report

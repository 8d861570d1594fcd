/*
 * Turns a laid-out Document back into drawing. paintPage walks one page's ops in order and turns
 * every millimetre rectangle, point and pen width into device dots by multiplying it by dotsPerMm.
 * pageImage runs paintPage on a white raster the size of the paper. paintAll runs it on a paged
 * device, taking the scale from the device's logical resolution. writePdf sets up a PDF writer
 * with no margins at 600 dpi and hands it to paintAll.
 */
#include "document.h"

#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace cadernal::report {

namespace {

// Origin and size scale alike: 10,20 mm sized 40x5 at 4 dots per mm becomes 40,80 sized 160x20.
QRectF scaled(const QRectF& r, double d) {
    return QRectF(r.x() * d, r.y() * d, r.width() * d, r.height() * d);
}

QPen penOf(const QColor& colour, double widthMm, double d) {
    QPen pen(colour, widthMm * d);
    // Flat caps end a rule exactly at its two points instead of running half a pen width past each
    // end.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

Document::Document(QSizeF paperMm, std::vector<Page> pages, QString title)
    : paper_(paperMm), pages_(std::move(pages)), title_(std::move(title)) {}

void Document::paintPage(QPainter& painter, int index, double d) const {
    for (const DrawOp& op : page(index).ops) {
        if (auto* text = std::get_if<TextOp>(&op)) {
            painter.setFont(text->style.font());
            painter.setPen(text->colour);
            // The page total is filled in only here, because the number of pages is known only
            // once the whole document exists.
            painter.drawText(scaled(text->rect, d), int(text->align) | Qt::TextDontClip | Qt::TextSingleLine,
                             text->pageTotal ? text->text.arg(pageCount()) : text->text);
        } else if (auto* line = std::get_if<LineOp>(&op)) {
            painter.setPen(penOf(line->colour, line->width, d));
            painter.drawLine(line->from * d, line->to * d);
        } else if (auto* rect = std::get_if<RectOp>(&op)) {
            // A width of 0 or less gives no pen, so only the fill is drawn.
            painter.setPen(rect->width > 0 ? penOf(rect->colour, rect->width, d) : QPen(Qt::NoPen));
            painter.setBrush(rect->fill.isValid() ? QBrush(rect->fill) : QBrush(Qt::NoBrush));
            painter.drawRect(scaled(rect->rect, d));
            // Resetting the brush keeps one rectangle's fill from carrying over to later ops.
            painter.setBrush(Qt::NoBrush);
        } else if (auto* image = std::get_if<ImageOp>(&op)) {
            painter.drawImage(scaled(image->rect, d), image->image);
        }
    }
}

QImage Document::pageImage(int index, double dotsPerMm) const {
    QImage image(qRound(paper_.width() * dotsPerMm), qRound(paper_.height() * dotsPerMm),
                 QImage::Format_RGB32);
    // Fonts are sized in points against the picture's resolution.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintPage(painter, index, dotsPerMm);
    return image;
}

bool Document::paintAll(QPagedPaintDevice& device) const {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The device works in dots, so its dpi becomes dots per millimetre: 600 dpi gives about 23.6.
    const double d = device.logicalDpiX() / 25.4;
    for (int i = 0; i < pageCount(); ++i) {
        // A new page is started only between pages, so no blank sheet comes before the first page
        // or after the last.
        if (i > 0)
            device.newPage();
        paintPage(painter, i, d);
    }
    return painter.end();
}

bool Document::writePdf(const QString& path) const {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(paper_, QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(600);
    writer.setTitle(title_);
    writer.setCreator(QStringLiteral("Cadernal"));
    return paintAll(writer);
}

} // namespace cadernal::report

/*
 * A shape adds exactly one op. A rectangle adds a RectOp with the shape's fill. A line adds a
 * LineOp along the box's top edge or its left edge; its length comes from the box width or height,
 * and the box's other size is not used.
 */
#include "shape.h"

namespace cadernal::report {

Shape::Shape(QString name, QRectF geometry, ShapeKind kind, double penWidthMm)
    : Printable(std::move(name), geometry), kind_(kind), penWidth_(penWidthMm) {}

void Shape::place(Placement& at) const {
    const QRectF box = placed(at);
    switch (kind_) {
    case ShapeKind::Rectangle:
        // A pen width of 0 draws the rectangle with no frame, only the fill, if one is set.
        at.ops.push_back(RectOp{.rect = box, .width = penWidth_, .colour = colour(), .fill = fill_});
        break;
    case ShapeKind::HorizontalLine:
        at.ops.push_back(
            LineOp{.from = box.topLeft(), .to = box.topRight(), .width = penWidth_, .colour = colour()});
        break;
    case ShapeKind::VerticalLine:
        at.ops.push_back(
            LineOp{.from = box.topLeft(), .to = box.bottomLeft(), .width = penWidth_, .colour = colour()});
        break;
    }
}

} // namespace cadernal::report

#pragma once

#include "printable.h"

namespace cadernal::report {

// What a shape draws in its box.
enum class ShapeKind {
    Rectangle,
    HorizontalLine, // along the box's top
    VerticalLine,   // along the box's left side
};

// A frame or a rule.
class Shape : public Printable {
public:
    Shape(QString name, QRectF geometry, ShapeKind kind, double penWidthMm = 0.2);

    ShapeKind kind() const { return kind_; }
    double penWidth() const { return penWidth_; }
    void setPenWidth(double widthMm) { penWidth_ = widthMm; }
    // Inside a rectangle; invalid (the default): not filled.
    void setFill(const QColor& fill) { fill_ = fill; }

    void place(Placement& at) const override;

private:
    ShapeKind kind_;
    double penWidth_;
    QColor fill_;
};

} // namespace cadernal::report

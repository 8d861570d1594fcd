#pragma once

#include "document.h"

#include <QColor>
#include <QRectF>
#include <QString>

namespace cadernal::report {

// Where a band is being laid out: the page's drawing, the band's top-left corner on
// the paper (mm) and the page number (from 1).
struct Placement {
    std::vector<DrawOp>& ops;
    QPointF origin;
    int page;
};

// Something a band prints, placed in millimetres from the band's top-left corner.
// A report's events may switch it off, move it or recolour it while the report runs;
// it is found by its name.
class Printable {
public:
    Printable(QString name, QRectF geometry) : name_(std::move(name)), geometry_(geometry) {}
    virtual ~Printable() = default;
    Printable(const Printable&) = delete;
    Printable& operator=(const Printable&) = delete;

    const QString& name() const { return name_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    const QRectF& geometry() const { return geometry_; }
    void setGeometry(const QRectF& geometry) { geometry_ = geometry; }
    const QColor& colour() const { return colour_; }
    void setColour(const QColor& colour) { colour_ = colour; }

    // How far down its band it needs the band to reach; only what grows with its content
    // (a memo) asks for more than the band's own height.
    virtual double neededBottom() const { return 0; }
    // Adds its drawing to the page.
    virtual void place(Placement& at) const = 0;

protected:
    QRectF placed(const Placement& at) const { return geometry_.translated(at.origin); }

private:
    QString name_;
    QRectF geometry_;
    bool enabled_ = true;
    QColor colour_ = Qt::black;
};

} // namespace cadernal::report

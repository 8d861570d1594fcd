/*
 * Looks up, measures and draws a band's printables; disabled printables are left out of both the
 * measuring and the drawing.
 */
#include "band.h"

namespace cadernal::report {

Printable* Band::find(const QString& name) const {
    for (const auto& item : items_)
        if (item->name().compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

double Band::layoutHeight() const {
    // A 10 mm band whose memo needs 24 mm measures 24, and a band never measures less than its own
    // height.
    double height = height_;
    for (const auto& item : items_)
        if (item->enabled())
            height = std::max(height, item->neededBottom());
    return height;
}

void Band::place(Placement& at) const {
    for (const auto& item : items_)
        if (item->enabled())
            item->place(at);
}

} // namespace cadernal::report

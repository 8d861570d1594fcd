/*
 * Keeps rows in natural order in records_ and maps view positions to natural positions through
 * view_. add, remove and reposition keep view_ sorted by the active order, using a binary search
 * over the view. before compares the order's slots and breaks ties by natural position, so rows
 * with equal keys keep their natural order.
 */
#include "record_store.h"

#include <algorithm>
#include <numeric>

namespace cadernal {

void RecordStore::clear() {
    records_.clear();
    view_.clear();
    lastId_ = 0;
}

bool RecordStore::before(uint32_t a, uint32_t b) const {
    for (size_t slot : order_->fieldSlots) {
        int c = CompareCells(records_[a].cells[slot], records_[b].cells[slot], order_->caseInsensitive);
        if (c != 0)
            return order_->descending ? c > 0 : c < 0;
    }
    // Breaking ties by natural position makes before a strict total order, which both lower_bound
    // and sort need.
    return a < b;
}

size_t RecordStore::placeOf(uint32_t natural) const {
    if (!order_)
        return natural;
    auto it = std::lower_bound(view_.begin(), view_.end(), natural,
                               [this](uint32_t x, uint32_t y) { return before(x, y); });
    return size_t(it - view_.begin());
}

size_t RecordStore::add(Record record, size_t naturalPos) {
    records_.insert(records_.begin() + std::ptrdiff_t(naturalPos), std::move(record));
    // Rows after the inserted one move up one natural place, so existing view entries are
    // renumbered first; inserting at natural 1 turns entries 1 and 2 into 2 and 3.
    for (uint32_t& n : view_)
        if (n >= naturalPos)
            ++n;
    // With no order, placeOf answers naturalPos itself, so the view stays the identity
    // permutation.
    const size_t pos = placeOf(uint32_t(naturalPos));
    view_.insert(view_.begin() + std::ptrdiff_t(pos), uint32_t(naturalPos));
    return pos;
}

Record RecordStore::remove(size_t pos) {
    const uint32_t natural = view_[pos];
    Record record = std::move(records_[natural]);
    records_.erase(records_.begin() + natural);
    view_.erase(view_.begin() + std::ptrdiff_t(pos));
    for (uint32_t& n : view_)
        if (n > natural)
            --n;
    return record;
}

size_t RecordStore::reposition(size_t pos) {
    if (!order_)
        return pos;
    const uint32_t natural = view_[pos];
    // The row is taken out before the search so it is not compared against its own old place.
    view_.erase(view_.begin() + std::ptrdiff_t(pos));
    const size_t place = placeOf(natural);
    view_.insert(view_.begin() + std::ptrdiff_t(place), natural);
    return place;
}

std::optional<size_t> RecordStore::find(uint32_t id) const {
    for (size_t pos = 0; pos < view_.size(); ++pos)
        if (records_[view_[pos]].id == id)
            return pos;
    return std::nullopt;
}

void RecordStore::setOrder(std::optional<RecordOrder> newOrder) {
    order_ = std::move(newOrder);
    view_.resize(records_.size());
    std::iota(view_.begin(), view_.end(), 0u);
    if (order_)
        std::sort(view_.begin(), view_.end(), [this](uint32_t x, uint32_t y) { return before(x, y); });
}

} // namespace cadernal

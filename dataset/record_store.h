#pragma once

#include "cell.h"
#include "key_compare.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace cadernal {

// Where a row stands in the change log.
enum class RowStatus : uint8_t { Unchanged, Inserted, Modified };

// One stored row: its values, the values it had when it was last read from or
// applied to the provider (kept only while it is modified), its change-log status
// and the identity its bookmarks use.
struct Record {
    std::vector<Cell> cells;
    std::vector<Cell> original;
    uint32_t id = 0;
    RowStatus status = RowStatus::Unchanged;
};

// The order of the active local index: the row slots compared, in order of priority.
struct RecordOrder {
    std::vector<size_t> fieldSlots;
    bool caseInsensitive = false;
    bool descending = false;
};

// The rows of an open dataset: kept in the order they were added (the natural order),
// and seen through the permutation of the active index. Positions given and answered
// are view positions (0-based) unless named natural.
class RecordStore {
public:
    size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    void clear();

    Record& at(size_t pos) { return records_[view_[pos]]; }
    const Record& at(size_t pos) const { return records_[view_[pos]]; }
    size_t naturalPos(size_t pos) const { return view_[pos]; }

    // Adds a row at a natural position (at most size()); answers where it is seen.
    size_t add(Record record, size_t naturalPos);
    Record remove(size_t pos);
    // Moves a row whose key values changed to its place in the active order.
    size_t reposition(size_t pos);
    std::optional<size_t> find(uint32_t id) const;
    uint32_t newId() { return ++lastId_; }

    // Sorts the view by an index (equal keys keep the natural order), or back to natural.
    void setOrder(std::optional<RecordOrder> order);
    bool ordered() const { return order_.has_value(); }

private:
    bool before(uint32_t a, uint32_t b) const;
    size_t placeOf(uint32_t natural) const;

    std::vector<Record> records_;      // natural order
    std::vector<uint32_t> view_;       // view position -> natural position
    std::optional<RecordOrder> order_; // the active index, none for the natural order
    uint32_t lastId_ = 0;              // the last identity handed out; never reused while open
};

} // namespace cadernal

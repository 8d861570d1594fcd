#pragma once

#include <functional>

class QStyleOptionViewItem;

namespace cadernal {

class DataSet;
class Field;
class Value;

// The cell a grid is drawing, as a cell-drawing hook sees it.
struct GridCell {
    DataSet& dataSet;
    int recNo;          // the record drawn (1-based), not necessarily the cursor's
    const Field& field; // the field of the cell's column
    int column;         // the grid column

    // The stored value of the cell, or of another field of the same record.
    Value value() const;
    Value value(const Field& other) const;
};

// Adjusts a cell's colours, font or text before the grid's default drawing; runs
// after the zebra rows.
using CellDrawer = std::function<void(QStyleOptionViewItem& option, const GridCell& cell)>;

} // namespace cadernal

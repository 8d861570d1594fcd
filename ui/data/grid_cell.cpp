/*
 * Reads a cell's stored value by record number from the dataset, whatever row the cursor is on.
 */
#include "ui/data/grid_cell.h"

#include "dataset/data_set.h"

namespace cadernal {

Value GridCell::value() const {
    return dataSet.valueAt(recNo, field);
}

Value GridCell::value(const Field& other) const {
    return dataSet.valueAt(recNo, other);
}

} // namespace cadernal

/*
 * Builds each grid cell's style option in order: zebra colours first, then every hook the grid
 * holds, each free to change them.
 */
#include "ui/data/grid_delegate.h"

#include "dataset/data_set.h"
#include "ui/data/data_set_model.h"
#include "ui/data/db_grid.h"

namespace cadernal {

GridDelegate::GridDelegate(DBGrid* grid) : ZebraDelegate(grid), grid_(grid) {}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    ZebraDelegate::initStyleOption(option, index);
    const DataSetModel* model = grid_->dataModel();
    const Field* field = model->fieldAt(index.column());
    DataSet* ds = model->dataSet();
    // Columns with no field, a missing dataset, or rows past recordCount keep the zebra drawing
    // only.
    if (field == nullptr || ds == nullptr || index.row() >= ds->recordCount())
        return;
    // Model rows count from 0 and records from 1: row 0 is record 1.
    const GridCell cell{*ds, index.row() + 1, *field, index.column()};
    try {
        for (const CellDrawer& draw : grid_->cellDrawers())
            draw(*option, cell);
    } catch (const std::exception&) {
        // A hook that cannot read its row leaves the cell as drawn so far.
    }
}

} // namespace cadernal

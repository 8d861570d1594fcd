#pragma once

#include "ui/zebra_delegate.h"

namespace cadernal {

class DBGrid;

// Draws a DBGrid's cells: the zebra rows, then the grid's cell-drawing hooks in
// the order they were added, then the default drawing.
class GridDelegate : public ZebraDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(DBGrid* grid);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    DBGrid* grid_; // the grid whose hooks run
};

} // namespace cadernal

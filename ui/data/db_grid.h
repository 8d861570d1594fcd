#pragma once

#include "ui/data/grid_cell.h"
#include "ui/data/grid_column.h"

#include <QTableView>

#include <vector>

namespace cadernal {

class DataSetModel;
class DataSource;

// The data-aware grid: a table over a data source's dataset with whole-row
// selection, read-only unless told otherwise, zebra rows and cell-drawing hooks.
// A column is as wide as its definition says, or as its title needs in the header's
// font and style when that is wider, so that no title is cut.
// Its current row is the dataset's cursor: moving the cursor selects the row and
// selecting a row (click, arrows, EnterTab) moves the cursor, which posts a
// pending edit; a refused post is shown and the selection goes back to the cursor.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    DataSetModel* dataModel() const { return model_; }

    void setColumns(std::vector<GridColumn> columns);
    void setColumnTitle(int column, const QString& title);

    // A read-only grid (the default) never edits in its cells.
    void setReadOnly(bool readOnly);
    bool readOnly() const;

    // Adds a hook run for every cell after the zebra rows and the hooks added before.
    void addCellDrawer(CellDrawer drawer);
    const std::vector<CellDrawer>& cellDrawers() const { return drawers_; }

Q_SIGNALS:
    // A double-click on a record (the cursor is on it by then).
    void recordDoubleClicked(int recNo);
    // Enter pressed on the grid; the key then goes on to the form (EnterTab).
    void enterPressed(int recNo);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followCursor();
    // Each column's defined width, widened to what its title needs.
    void applyWidths();
    void fitTitle(int column);
    int cursorRecNo() const;

    DataSetModel* model_;             // the rows shown (owned)
    std::vector<CellDrawer> drawers_; // cell-drawing hooks, in order
    bool following_ = false;          // selecting the cursor's row: not the user's move
};

} // namespace cadernal

/*
 * Keeps a QTableView's current row and the dataset's cursor in step. followCursor selects the
 * cursor's row after resets, row inserts and removals, scrolls and posts, and currentChanged moves
 * the cursor to a row the user picked. following_ and the model's changingRows keep the two from
 * feeding each other. Column widths are fitted again on reset, title changes and header font or
 * style changes.
 */
#include "ui/data/db_grid.h"

#include "dataset/data_set.h"
#include "ui/data/data_set_model.h"
#include "ui/data/data_source.h"
#include "ui/data/grid_delegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>

namespace cadernal {

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), model_(new DataSetModel(this)) {
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // After a reset the columns may differ, so widths are reapplied and the selection goes back to
    // the cursor's row.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        followCursor();
    });
    connect(model_, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                // For vertical header changes the loop condition fails at once, so nothing is
                // resized.
                for (int column = first; orientation == Qt::Horizontal && column <= last; ++column)
                    fitTitle(column);
            });
    // The header's font and style decide what a title needs; both may come after the columns.
    horizontalHeader()->installEventFilter(this);
    connect(model_, &QAbstractItemModel::rowsInserted, this, &DBGrid::followCursor);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &DBGrid::followCursor);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { Q_EMIT recordDoubleClicked(index.row() + 1); });
}

void DBGrid::setDataSource(DataSource* source) {
    if (DataSource* previous = dataSource())
        disconnect(previous, nullptr, this, nullptr);
    model_->setDataSource(source);
    if (source != nullptr) {
        connect(source, &DataSource::scrolled, this, &DBGrid::followCursor);
        connect(source, &DataSource::posted, this, &DBGrid::followCursor);
    }
    followCursor();
}

DataSource* DBGrid::dataSource() const {
    return model_->dataSource();
}

void DBGrid::setColumns(std::vector<GridColumn> columns) {
    model_->setColumns(std::move(columns));
}

void DBGrid::setColumnTitle(int column, const QString& title) {
    model_->setColumnTitle(column, title);
}

void DBGrid::setReadOnly(bool readOnly) {
    model_->setReadOnly(readOnly);
    // An editable grid starts editing on a double-click, the edit key or any typed key.
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
}

bool DBGrid::readOnly() const {
    return model_->readOnly();
}

void DBGrid::addCellDrawer(CellDrawer drawer) {
    drawers_.push_back(std::move(drawer));
    // Repaints the viewport so the new hook shows at once.
    viewport()->update();
}

int DBGrid::cursorRecNo() const {
    const DataSet* ds = model_->dataSet();
    // 0 stands for no cursor row: no dataset, or a closed one.
    return ds != nullptr && ds->active() ? ds->recNo() : 0;
}

void DBGrid::applyWidths() {
    for (int column = 0; column < int(model_->columns().size()); ++column)
        fitTitle(column);
}

void DBGrid::fitTitle(int column) {
    const std::vector<GridColumn>& columns = model_->columns();
    if (column < 0 || size_t(column) >= columns.size())
        return;
    QHeaderView* header = horizontalHeader();
    // A column defined 60 wide whose title needs 85 gets 85; defined 120 wide, it keeps 120.
    header->resizeSection(column, std::max(columns[size_t(column)].width, header->sectionSizeHint(column)));
}

bool DBGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == horizontalHeader() &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        applyWidths();
    return QTableView::eventFilter(watched, event);
}

void DBGrid::followCursor() {
    const int recNo = cursorRecNo();
    // A cursor outside the rows the model knows of, such as 0, leaves the selection as it is.
    if (recNo < 1 || recNo > model_->rowCount())
        return;
    // Keeps the current column, so a move between rows does not jump to column 0.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex target = model_->index(recNo - 1, column);
    if (!target.isValid())
        return;
    const QScopedValueRollback guard(following_, true);
    // Also when the index is already current: a removal moves the current index
    // without selecting its row.
    selectionModel()->setCurrentIndex(target,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    DataSet* ds = model_->dataSet();
    // Skips moves this grid made itself, row changes the model is making and a row that already is
    // the cursor, so setRecNo runs only for the user's choice.
    if (following_ || model_->changingRows() || !current.isValid() || ds == nullptr || !ds->active() ||
        current.row() + 1 == ds->recNo())
        return;
    try {
        ds->setRecNo(current.row() + 1);
    } catch (const std::exception& error) {
        // A throw from setRecNo is shown, and the selection is sent back to the cursor's row.
        ReportDataError(error.what());
        // The selection model is still busy with this change; go back after it.
        QMetaObject::invokeMethod(this, &DBGrid::followCursor, Qt::QueuedConnection);
    }
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Q_EMIT enterPressed(cursorRecNo());
    QTableView::keyPressEvent(event);
}

} // namespace cadernal

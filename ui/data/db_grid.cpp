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
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyWidths();
        followCursor();
    });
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
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
}

bool DBGrid::readOnly() const {
    return model_->readOnly();
}

void DBGrid::addCellDrawer(CellDrawer drawer) {
    drawers_.push_back(std::move(drawer));
    viewport()->update();
}

int DBGrid::cursorRecNo() const {
    const DataSet* ds = model_->dataSet();
    return ds != nullptr && ds->active() ? ds->recNo() : 0;
}

void DBGrid::applyWidths() {
    const std::vector<GridColumn>& columns = model_->columns();
    for (size_t i = 0; i < columns.size(); ++i)
        horizontalHeader()->resizeSection(int(i), columns[i].width);
}

void DBGrid::followCursor() {
    const int recNo = cursorRecNo();
    if (recNo < 1 || recNo > model_->rowCount())
        return;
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
    if (following_ || model_->changingRows() || !current.isValid() || ds == nullptr || !ds->active() ||
        current.row() + 1 == ds->recNo())
        return;
    try {
        ds->setRecNo(current.row() + 1);
    } catch (const std::exception& error) {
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

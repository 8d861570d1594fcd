/*
 * Presents the data source's dataset to Qt views. reload resets the whole model on open, close,
 * refresh or a new source, recounting rows and rebuilding columns. insertRow and removeRow shift a
 * single row, and changeRow and changeCurrentRow repaint one. Records are numbered from 1 and rows
 * from 0, so record recNo is row recNo - 1. changingRows_ is raised around each change of rows.
 */
#include "ui/data/data_set_model.h"

#include "dataset/data_set.h"
#include "ui/data/data_source.h"

#include <QScopedValueRollback>

namespace cadernal {

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

DataSet* DataSetModel::dataSet() const {
    return source_ != nullptr ? source_->dataSet() : nullptr;
}

void DataSetModel::setDataSource(DataSource* source) {
    // Drops every connection from the old source to this model, so its signals stop arriving here.
    if (source_ != nullptr)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_ != nullptr) {
        for (auto signal : {&DataSource::opened, &DataSource::closed, &DataSource::refreshed})
            connect(source_, signal, this, &DataSetModel::reload);
        connect(source_, &DataSource::rowInserted, this, &DataSetModel::insertRow);
        connect(source_, &DataSource::rowRemoved, this, &DataSetModel::removeRow);
        connect(source_, &DataSource::recordChanged, this, &DataSetModel::changeRow);
        // The row being edited shows its edit buffer; a cancel gives back the stored one.
        connect(source_, &DataSource::fieldChanged, this, &DataSetModel::changeCurrentRow);
        connect(source_, &DataSource::stateChanged, this, &DataSetModel::changeCurrentRow);
    }
    // Runs even for nullptr, which leaves zero rows and the given columns with no fields.
    reload();
}

void DataSetModel::setColumns(std::vector<GridColumn> columns) {
    given_ = std::move(columns);
    reload();
}

void DataSetModel::setColumnTitle(int column, const QString& title) {
    // An out-of-range column or an unchanged title returns without emitting headerDataChanged.
    if (column < 0 || size_t(column) >= shown_.size() || shown_[size_t(column)].title == title)
        return;
    shown_[size_t(column)].title = title;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

Field* DataSetModel::fieldAt(int column) const {
    return column >= 0 && size_t(column) < fields_.size() ? fields_[size_t(column)] : nullptr;
}

void DataSetModel::reload() {
    // The guard puts changingRows_ back to its earlier value when the function leaves, also by an
    // exception.
    const QScopedValueRollback guard(changingRows_, true);
    beginResetModel();
    const DataSet* ds = dataSet();
    // A missing or inactive dataset shows no rows, even when it has columns.
    rows_ = ds != nullptr && ds->active() ? ds->recordCount() : 0;
    rebuildColumns();
    endResetModel();
}

void DataSetModel::rebuildColumns() {
    // A dataset without declared fields takes its provider's on open, so the fields
    // are looked up again on every reset.
    DataSet* ds = dataSet();
    shown_ = given_;
    if (shown_.empty() && ds != nullptr) {
        for (size_t i = 0; i < ds->fieldCount(); ++i) {
            const std::string& name = ds->field(i).fieldName();
            // Each such column is titled and bound by its field's name.
            shown_.push_back({QString::fromStdString(name), name});
        }
    }
    fields_.clear();
    for (const GridColumn& column : shown_)
        fields_.push_back(source_ != nullptr ? source_->field(column.fieldName) : nullptr);
}

void DataSetModel::insertRow(int recNo) {
    const QScopedValueRollback guard(changingRows_, true);
    // Record 1 is row 0: inserting record 3 tells the views that row 2 arrives.
    beginInsertRows({}, recNo - 1, recNo - 1);
    ++rows_;
    endInsertRows();
}

void DataSetModel::removeRow(int recNo) {
    const QScopedValueRollback guard(changingRows_, true);
    beginRemoveRows({}, recNo - 1, recNo - 1);
    --rows_;
    endRemoveRows();
}

void DataSetModel::changeRow(int recNo) {
    // Only rows the views know of are reported; a recNo of 0 or past rows_ is ignored.
    if (recNo >= 1 && recNo <= rows_ && !shown_.empty())
        Q_EMIT dataChanged(index(recNo - 1, 0), index(recNo - 1, int(shown_.size()) - 1));
}

void DataSetModel::changeCurrentRow() {
    // Without a dataset nothing is repainted.
    if (const DataSet* ds = dataSet())
        changeRow(ds->recNo());
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    const Field* field = fieldAt(index.column());
    DataSet* ds = dataSet();
    // A row at or past the dataset's record count answers an empty value, whatever rows_ says.
    if (field == nullptr || ds == nullptr || index.row() >= ds->recordCount())
        return {};
    try {
        switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(ds->textAt(index.row() + 1, *field));
        case Qt::EditRole:
            // The edit text comes from the field itself, not from this row; setData accepts edits
            // only on the cursor's row.
            return QString::fromStdString(field->editText());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(shown_[size_t(index.column())].alignment | Qt::AlignVCenter);
        default:
            return {};
        }
    } catch (const std::exception&) {
        // A get-text or calc-fields handler that fails leaves the cell empty rather
        // than breaking the grid's painting.
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= shown_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return shown_[size_t(section)].title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(shown_[size_t(section)].titleAlignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const Field* field = fieldAt(index.column());
    // A cell is editable only when the model is not read-only and its field exists, is not
    // calculated and is not declared read-only.
    if (!readOnly_ && field != nullptr && !field->calculated() && !field->def().readOnly)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    Field* field = fieldAt(index.column());
    DataSet* ds = dataSet();
    // The grid edits the cursor's row only: its current row is the cursor.
    if (role != Qt::EditRole || field == nullptr || ds == nullptr || index.row() + 1 != ds->recNo())
        return false;
    try {
        // edit puts the dataset in edit state before the text is written. A refusal from either
        // call is shown to the user and answers false.
        ds->edit();
        field->setText(value.toString().toStdString());
    } catch (const std::exception& error) {
        ReportDataError(error.what());
        return false;
    }
    return true;
}

} // namespace cadernal

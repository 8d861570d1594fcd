#pragma once

#include "ui/data/data_source.h"
#include "ui/data/grid_column.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <vector>

namespace cadernal {

class DataSet;
class Field;

// The rows of a dataset as a table: one row per record in the dataset's order, one
// column per grid column (every field when no columns were given). Cells show the
// field's display text (get-text handlers and display formats) and are read with
// DataSet::textAt, so painting never moves the cursor. Follows the data source:
// opens, closes and refreshes reset the model; posts, inserts and deletes touch
// only their rows. A row being inserted appears once it is posted.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(QObject* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    DataSet* dataSet() const;

    void setColumns(std::vector<GridColumn> columns);
    // The columns shown: the given ones, or one per field of the open dataset.
    const std::vector<GridColumn>& columns() const { return shown_; }
    void setColumnTitle(int column, const QString& title);
    // The field of a column, or nullptr when the dataset has no such field.
    Field* fieldAt(int column) const;

    // An editable model writes edited cells with the field's setText.
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool readOnly() const { return readOnly_; }
    // Inside a change of rows: a view's current index moves then, not the user.
    bool changingRows() const { return changingRows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    void reload();
    void rebuildColumns();
    void insertRow(int recNo);
    void removeRow(int recNo);
    void changeRow(int recNo);
    void changeCurrentRow();

    QPointer<DataSource> source_;   // the dataset's source
    std::vector<GridColumn> given_; // the columns the screen laid out
    std::vector<GridColumn> shown_; // the columns in use
    std::vector<Field*> fields_;    // the field of each shown column (nullptr: none)
    int rows_ = 0;                  // records the views know of
    bool readOnly_ = true;          // cells are never edited
    bool changingRows_ = false;     // between a begin and an end of a change of rows
};

} // namespace cadernal

#pragma once

namespace cadernal {

class DataSet;
class Field;

// What happened to a dataset, for the controls bound to it.
enum class DataEventKind {
    Opened,        // active with its rows (open, createDataSet)
    Closed,        // inactive, no rows
    Refreshed,     // rows reloaded or reordered, or many changes at once: read everything again
    RowInserted,   // a posted new row now stands at recNo
    RowRemoved,    // the row that stood at recNo was deleted
    RecordChanged, // the stored values of the row at recNo changed
    Scrolled,      // the cursor moved to another row
    StateChanged,  // browse, edit, insert or inactive
    FieldChanged,  // the current row's field changed while editing
};

struct DataEvent {
    DataEventKind kind = DataEventKind::Refreshed;
    int recNo = 0;                // 1-based row of RowInserted, RowRemoved and RecordChanged
    const Field* field = nullptr; // FieldChanged only
};

// A control or model that follows a dataset: a grid's model, a data-aware edit.
// It is told after the dataset changed, and may read the dataset then, but must not
// change it from inside the notification.
class DataSetObserver {
public:
    virtual ~DataSetObserver() = default;
    virtual void dataSetEvent(DataSet& dataSet, const DataEvent& event) = 0;
};

} // namespace cadernal

#pragma once

#include "change_log.h"
#include "data_set_observer.h"
#include "delta.h"
#include "field.h"
#include "params.h"
#include "provider.h"
#include "record_store.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cadernal {

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields };

// Options of a local index; they apply to every field of the index.
struct IndexOptions {
    bool caseInsensitive = false;
    bool descending = false;
};

// Options of locate: texts compared without case, texts matched by their beginning.
using LocateOptions = KeyOptions;

// An in-memory table with a cursor, as every screen and sheet builder reads and
// writes it. A remote dataset opens from its Provider with its params and sends its
// change log back with applyUpdates; a local one is created with createDataSet.
// Field declarations (with their handlers) and params outlive close; rows do not.
class DataSet {
public:
    explicit DataSet(std::string name);
    ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    const std::string& name() const { return name_; }

    // Declarations, while the dataset is closed.
    Field& addField(FieldDef def);
    Field& addCalculatedField(FieldDef def);
    size_t fieldCount() const { return fields_.size(); }
    Field& field(size_t index) const { return *fields_[index]; }
    // Raises DataSetError naming the dataset and the field when there is none.
    Field& FieldByName(std::string_view name) const;
    Field* FindField(std::string_view name) const;

    // The provider a remote dataset opens from and applies to (not owned).
    void setProvider(Provider* provider, std::string providerName);
    Provider* provider() const { return provider_; }
    const std::string& providerName() const { return providerName_; }

    // A local dataset: active and empty, with the declared fields.
    void createDataSet();
    // A remote dataset: asks the provider for the rows of the params. Without declared
    // fields it takes the provider's; with them it binds the provider's columns by name.
    void open();
    // The same with rows the provider already answered (a read that travelled with others).
    void openWith(ResultSet rows);
    // Leaves edit mode, drops the rows and the change log.
    void close();
    // Opens again with the same params; refused while the change log is not empty.
    void refresh();
    bool active() const { return state_ != DataSetState::Inactive; }
    DataSetState state() const { return calculating_ ? DataSetState::CalcFields : state_; }

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int recNo() const; // 1-based; 0 when there is no row
    void setRecNo(int recNo);
    int recordCount() const { return int(store_.size()); }
    bool isEmpty() const { return store_.empty(); }
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark bookmark) const;
    void gotoBookmark(Bookmark bookmark);

    // Editing. Moving the cursor, locating, reordering and applying post a pending
    // edit first, or drop it when nothing was changed.
    void append();
    void insert();
    void edit(); // on an empty dataset, inserts
    void post();
    void cancel();
    void remove();
    bool modified() const { return modified_; }

    // Moves to the first row, in the current order, whose fields (names separated by
    // ';') match the keys; leaves the cursor where it was when none does.
    bool locate(std::string_view fieldNames, const std::vector<Value>& keys, LocateOptions options = {});

    // Declares (or redefines) a named index on fields separated by ';'.
    void addIndex(std::string name, std::string fieldNames, IndexOptions options = {});
    // Orders the rows by the named index; an empty name gives the order of addition.
    void setIndexName(std::string_view name);
    const std::string& indexName() const { return indexName_; }

    int changeCount() const;
    std::vector<PendingChange> pendingChanges() const;
    // The change log as it would travel: written fields only.
    Delta delta() const;
    // Sends the change log to the provider; what was applied leaves the log, the rows
    // refused stay with their error. Answers how many rows the provider refused.
    int applyUpdates(int maxErrors);
    // The same in two halves, for changes that travel with others: the change log as it
    // travels, then the provider's answer to it. Refused rows keep their change and message,
    // every other change leaves the log, and a new row sent with a placeholder in its key
    // field takes the key the provider gave it. Nothing may change the rows in between.
    OutgoingChanges outgoingChanges();
    void mergeApplied(const OutgoingChanges& sent, const std::vector<ApplyError>& errors,
                      const std::vector<AssignedKey>& keys, int maxErrors = -1);
    // Rows whose key field holds the placeholder (a new row stored by a request of its own, such
    // as a save kept while offline and sent later) take the provider's key, originals included.
    void replaceKey(const AssignedKey& given);

    Params& params() { return params_; }
    Param& paramByName(std::string_view name) { return params_.paramByName(name); }
    void clearParams() { params_.clear(); }
    // Takes the parameter list the provider announces.
    void fetchParams();

    // Fills the defaults of a row just appended or inserted.
    std::function<void(DataSet&)> onNewRecord;
    // Sets the calculated fields of the row being read.
    std::function<void(DataSet&)> onCalcFields;

    void addObserver(DataSetObserver* observer);
    void removeObserver(DataSetObserver* observer);
    // Holds notifications back (nested); the last enable tells observers Refreshed.
    void disableControls();
    void enableControls();

    // A stored row's value or display text without moving the cursor (for grids).
    Value valueAt(int recNo, const Field& field);
    std::string textAt(int recNo, const Field& field);

private:
    friend class Field;

    struct Index {
        std::string fieldNames;
        IndexOptions options;
    };

    const Cell& cellOf(const Field& field);
    void setFieldValue(Field& field, const Value& value);
    void checkActive() const;
    void checkBrowseMode();
    void setState(DataSetState state);
    void notify(DataEventKind kind, int recNo = 0, const Field* field = nullptr);
    void moveTo(size_t pos);
    void startInsert(size_t naturalPos);
    void checkRequired() const;
    void cutTexts();
    void activate();
    void deactivate();
    void loadResult(ResultSet result);
    std::vector<const Field*> fieldList(std::string_view fieldNames) const;
    void applyIndex();
    Delta buildDelta(std::vector<uint32_t>* ids) const;
    void assignKeys(const OutgoingChanges& sent, const std::vector<AssignedKey>& keys);
    template <class Read> auto readAt(int recNo, Read read) -> decltype(read());
    Field& declare(FieldDef def, bool calculated);

    std::string name_;
    std::vector<std::unique_ptr<Field>> fields_;
    std::map<std::string, size_t> fieldIndex_; // upper-case name -> position in fields_
    size_t dataSlots_ = 0;                     // stored fields; the calculated ones follow apart
    size_t declaredFields_ = 0; // fields declared by the program (the rest came from the provider)
    Provider* provider_ = nullptr;
    std::string providerName_;
    Params params_;

    RecordStore store_;
    ChangeLog log_;
    DataSetState state_ = DataSetState::Inactive;
    size_t pos_ = 0; // cursor: view position of the current row
    bool bof_ = true;
    bool eof_ = true;
    std::vector<Cell> buffer_;      // the row being edited or inserted
    size_t insertAt_ = 0;           // natural position of the row being inserted
    bool modified_ = false;         // the buffer changed since edit or insert began
    std::vector<Cell> calcCells_;   // calculated values of the row being read
    bool calcValid_ = false;        // calcCells_ belongs to the row being read
    bool calculating_ = false;      // inside onCalcFields: only calculated fields take values
    std::optional<size_t> readPos_; // a row read without moving the cursor (grids)

    std::map<std::string, Index> indexes_; // upper-case name -> definition
    std::string indexName_;

    std::vector<DataSetObserver*> observers_;
    int disabled_ = 0; // nesting of disableControls
};

} // namespace cadernal

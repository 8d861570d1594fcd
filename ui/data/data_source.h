#pragma once

#include "dataset/data_set_observer.h"

#include <QObject>

#include <string>
#include <vector>

namespace cadernal {

// Q_OBJECT headers name dataset types without including their headers: moc cannot
// read the C++20 library headers those pull in.
enum class DataSetState;
class FieldDataLink;

// The link between one dataset and the controls of a screen: it observes the
// dataset and re-emits what happened as signals, and it knows the field links
// bound through it so that a post can first collect what the user typed.
// The dataset must outlive the data source or be unbound first (setDataSet(nullptr)).
class DataSource : public QObject, public DataSetObserver {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);
    explicit DataSource(DataSet* dataSet, QObject* parent = nullptr);
    ~DataSource() override;

    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const { return dataSet_; }
    // The named field, or nullptr without a dataset or such a field.
    Field* field(const std::string& name) const;

    // Writes the text pending in every bound control into its field; stops at the
    // first one refused (the user was told why) and answers false.
    bool updateRecord();
    // updateRecord, then the dataset's post; a refusal is shown and answers false.
    bool post();
    // Drops what the controls hold and cancels the dataset's edit or insert.
    void cancel();

    void dataSetEvent(DataSet& dataSet, const DataEvent& event) override;

Q_SIGNALS:
    void opened();
    void closed();
    // Rows reloaded or reordered: everything must be read again.
    void refreshed();
    void scrolled();
    void stateChanged(cadernal::DataSetState state);
    // The dataset went into edit or insert.
    void editing();
    // A row was written into the dataset; recNo is where it stands now.
    void posted(int recNo);
    void rowInserted(int recNo);
    void rowRemoved(int recNo);
    void recordChanged(int recNo);
    void fieldChanged(const cadernal::Field* field);

private:
    friend class FieldDataLink;
    void attach(FieldDataLink* link);
    void detach(FieldDataLink* link);

    DataSet* dataSet_ = nullptr;        // the observed dataset (not owned)
    std::vector<FieldDataLink*> links_; // controls bound through this source
};

// Shows a refused dataset operation (a required field, a text that is not a
// number or date, a read-only field) in an error box.
void ReportDataError(const std::string& message);

} // namespace cadernal

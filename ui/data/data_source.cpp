/*
 * Joins a dataset to screen controls. It registers as the dataset's observer, turns each dataset
 * event into Qt signals and keeps the list of field links that attach and detach through it. post
 * first has every link commit its pending text and then posts the dataset. cancel cancels the
 * dataset and then resets every link.
 */
#include "ui/data/data_source.h"

#include "dataset/data_set.h"
#include "ui/data/field_data_link.h"
#include "ui/dialogs.h"

#include <algorithm>

namespace cadernal {

DataSource::DataSource(QObject* parent) : QObject(parent) {}

DataSource::DataSource(DataSet* dataSet, QObject* parent) : QObject(parent) {
    setDataSet(dataSet);
}

DataSource::~DataSource() {
    if (dataSet_ != nullptr)
        dataSet_->removeObserver(this);
}

void DataSource::setDataSet(DataSet* dataSet) {
    // Setting the same dataset again does nothing and emits no refreshed.
    if (dataSet == dataSet_)
        return;
    if (dataSet_ != nullptr)
        dataSet_->removeObserver(this);
    dataSet_ = dataSet;
    if (dataSet_ != nullptr)
        dataSet_->addObserver(this);
    // refreshed is emitted even when unbinding, so listeners read again and find no dataset.
    Q_EMIT refreshed();
}

Field* DataSource::field(const std::string& name) const {
    return dataSet_ != nullptr && !name.empty() ? dataSet_->FindField(name) : nullptr;
}

bool DataSource::updateRecord() {
    // A copy: a link may be destroyed by what a write sets off.
    const std::vector<FieldDataLink*> links = links_;
    // all_of stops at the first link whose commit answers false, so later links keep their pending
    // text.
    return std::all_of(links.begin(), links.end(), [](FieldDataLink* link) { return link->commit(); });
}

bool DataSource::post() {
    if (dataSet_ == nullptr || !updateRecord())
        return false;
    try {
        dataSet_->post();
    } catch (const std::exception& error) {
        ReportDataError(error.what());
        return false;
    }
    return true;
}

void DataSource::cancel() {
    if (dataSet_ != nullptr)
        dataSet_->cancel();
    // Iterates a copy, for the same reason as updateRecord.
    for (FieldDataLink* link : std::vector<FieldDataLink*>(links_))
        link->reset();
}

void DataSource::dataSetEvent(DataSet& dataSet, const DataEvent& event) {
    switch (event.kind) {
    case DataEventKind::Opened:
        Q_EMIT opened();
        break;
    case DataEventKind::Closed:
        Q_EMIT closed();
        break;
    case DataEventKind::Refreshed:
        Q_EMIT refreshed();
        // A post that moved its row under the active index reports where it went.
        if (event.recNo > 0)
            Q_EMIT posted(event.recNo);
        break;
    case DataEventKind::RowInserted:
        Q_EMIT rowInserted(event.recNo);
        // An inserted row is also reported as posted at its record number, and so is a changed
        // record below.
        Q_EMIT posted(event.recNo);
        break;
    case DataEventKind::RowRemoved:
        Q_EMIT rowRemoved(event.recNo);
        break;
    case DataEventKind::RecordChanged:
        Q_EMIT recordChanged(event.recNo);
        Q_EMIT posted(event.recNo);
        break;
    case DataEventKind::Scrolled:
        Q_EMIT scrolled();
        break;
    case DataEventKind::StateChanged:
        Q_EMIT stateChanged(dataSet.state());
        // editing fires on each StateChanged that leaves the dataset in Edit or Insert.
        if (dataSet.state() == DataSetState::Edit || dataSet.state() == DataSetState::Insert)
            Q_EMIT editing();
        break;
    case DataEventKind::FieldChanged:
        Q_EMIT fieldChanged(event.field);
        break;
    }
}

void DataSource::attach(FieldDataLink* link) {
    links_.push_back(link);
}

void DataSource::detach(FieldDataLink* link) {
    std::erase(links_, link);
}

void ReportDataError(const std::string& message) {
    Dialogs::instance().error(QStringLiteral("Cadernal"), QString::fromStdString(message));
}

} // namespace cadernal

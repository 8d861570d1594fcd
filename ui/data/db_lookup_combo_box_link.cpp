/*
 * Binds a QComboBox to a key field through a second data source. loadList fills the items with one
 * list-field text per list record and keeps that record's key in keys_ at the same index. show
 * selects the item whose key, converted to the bound field's type, equals the field's value. write
 * stores that key, or a null value with no item chosen. The list is loaded again whenever the list
 * source opens, closes, refreshes, posts or removes a row.
 */
#include "ui/data/db_lookup_combo_box_link.h"

#include "dataset/data_set.h"
#include "ui/data/data_source.h"

#include <QComboBox>

namespace cadernal {

DBLookupComboBoxLink::DBLookupComboBoxLink(QComboBox* combo, DataSource* source, std::string fieldName,
                                           DataSource* listSource, std::string keyField,
                                           std::string listField)
    : FieldDataLink(combo, source, std::move(fieldName)), combo_(combo), listSource_(listSource),
      keyField_(std::move(keyField)), listField_(std::move(listField)) {
    connect(combo_, &QComboBox::activated, this, [this] {
        modified();
        // A choice is written to the field at once rather than waiting for a post.
        commit();
    });
    for (auto signal : {&DataSource::opened, &DataSource::closed, &DataSource::refreshed})
        connect(listSource_, signal, this, &DBLookupComboBoxLink::loadList);
    connect(listSource_, &DataSource::posted, this, &DBLookupComboBoxLink::loadList);
    connect(listSource_, &DataSource::rowRemoved, this, &DBLookupComboBoxLink::loadList);
    loadList();
}

DBLookupComboBoxLink::~DBLookupComboBoxLink() = default;

void DBLookupComboBoxLink::loadList() {
    combo_->clear();
    keys_.clear();
    const Field* key = listSource_->field(keyField_);
    const Field* shown = listSource_->field(listField_);
    DataSet* list = listSource_->dataSet();
    // Without both fields or an open list dataset, the drop-down stays empty.
    if (key != nullptr && shown != nullptr && list->active()) {
        for (int recNo = 1; recNo <= list->recordCount(); ++recNo) {
            keys_.push_back(list->valueAt(recNo, *key));
            combo_->addItem(QString::fromStdString(list->textAt(recNo, *shown)));
        }
    }
    refresh();
}

int DBLookupComboBoxLink::rowOfKey(const Field& field) const {
    const Value value = field.value();
    // A null field value selects no item, even when some key is null too.
    if (value.isNull())
        return -1;
    for (size_t i = 0; i < keys_.size(); ++i) {
        try {
            if (!keys_[i].isNull() && keys_[i].convertedTo(field.dataType()) == value)
                return int(i);
        } catch (const std::exception&) {
            // A key that does not convert to the bound field's type matches nothing.
        }
    }
    return -1;
}

void DBLookupComboBoxLink::show(const Field* field) {
    combo_->setCurrentIndex(field ? rowOfKey(*field) : -1);
}

void DBLookupComboBoxLink::write(Field& field) {
    const int row = combo_->currentIndex();
    field.setValue(row < 0 ? Value() : keys_[size_t(row)]);
}

} // namespace cadernal

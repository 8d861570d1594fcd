#pragma once

#include "ui/data/field_data_link.h"

#include <vector>

class QComboBox;

namespace cadernal {
class Value;
}

namespace cadernal {

// Binds a lookup list (a TDBLookupComboBox) to a field: the list shows the display
// field of every row of another dataset, and choosing a row writes that row's key
// into the bound field at once (the dataset goes into edit; the screen posts).
class DBLookupComboBoxLink : public FieldDataLink {
    Q_OBJECT
public:
    DBLookupComboBoxLink(QComboBox* combo, DataSource* source, std::string fieldName, DataSource* listSource,
                         std::string keyField, std::string listField);
    ~DBLookupComboBoxLink() override;

protected:
    void show(const Field* field) override;
    void write(Field& field) override;

private:
    void loadList();
    int rowOfKey(const Field& field) const;

    QComboBox* combo_;        // the bound lookup list
    DataSource* listSource_;  // the rows offered
    std::string keyField_;    // the field of the offered rows written into the bound field
    std::string listField_;   // the field of the offered rows shown in the list
    std::vector<Value> keys_; // the key of each item of the list, in list order
};

} // namespace cadernal

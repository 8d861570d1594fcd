#pragma once

#include "ui/data/field_data_link.h"

class QComboBox;

namespace cadernal {

// Binds a drop-down (a TDBComboBox) to a field: the chosen or typed text is written
// with setText. The screen fills the items; an editable drop-down must be made
// editable before it is bound.
class DBComboBoxLink : public FieldDataLink {
    Q_OBJECT
public:
    DBComboBoxLink(QComboBox* combo, DataSource* source, std::string fieldName);

protected:
    void show(const Field* field) override;
    void write(Field& field) override;

private:
    QComboBox* combo_; // the bound drop-down
};

} // namespace cadernal

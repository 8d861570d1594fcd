#pragma once

#include "ui/data/field_data_link.h"

class QLineEdit;

namespace cadernal {

// Binds an edit box (a TDBEdit) to a field: typed text is written with setText.
class DBEditLink : public FieldDataLink {
    Q_OBJECT
public:
    DBEditLink(QLineEdit* edit, DataSource* source, std::string fieldName);

protected:
    void show(const Field* field) override;
    void write(Field& field) override;

private:
    QLineEdit* edit_; // the bound edit box
};

} // namespace cadernal

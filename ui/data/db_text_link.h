#pragma once

#include "ui/data/field_data_link.h"

class QLabel;

namespace cadernal {

// Shows a field's display text in a label (a data text such as DbTextLancado).
class DBTextLink : public FieldDataLink {
    Q_OBJECT
public:
    DBTextLink(QLabel* label, DataSource* source, std::string fieldName);

protected:
    void show(const Field* field) override;
    void write(Field& field) override;

private:
    QLabel* label_; // the bound label
};

} // namespace cadernal

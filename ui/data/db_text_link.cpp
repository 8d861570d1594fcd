#include "ui/data/db_text_link.h"

#include "dataset/data_set.h"
#include <QLabel>

namespace cadernal {

DBTextLink::DBTextLink(QLabel* label, DataSource* source, std::string fieldName)
    : FieldDataLink(label, source, std::move(fieldName)), label_(label) {
    refresh();
}

void DBTextLink::show(const Field* field) {
    label_->setText(fieldText(field));
}

// A label is never typed into, so nothing is ever pending to write.
void DBTextLink::write(Field&) {}

} // namespace cadernal

/*
 * Binds a QLineEdit to a field: only the user's typing (textEdited, not the setText in show) marks
 * the link modified, and write sends the box's text.
 */
#include "ui/data/db_edit_link.h"

#include "dataset/data_set.h"
#include <QLineEdit>

namespace cadernal {

DBEditLink::DBEditLink(QLineEdit* edit, DataSource* source, std::string fieldName)
    : FieldDataLink(edit, source, std::move(fieldName)), edit_(edit) {
    connect(edit_, &QLineEdit::textEdited, this, &DBEditLink::modified);
    refresh();
}

void DBEditLink::show(const Field* field) {
    edit_->setText(fieldText(field));
}

void DBEditLink::write(Field& field) {
    field.setText(edit_->text().toStdString());
}

} // namespace cadernal

/*
 * Binds a QComboBox to a field. Choosing an item or typing marks the link modified; show selects
 * the item whose text matches the field's, and write sends the current text.
 */
#include "ui/data/db_combo_box_link.h"

#include "dataset/data_set.h"
#include <QComboBox>
#include <QLineEdit>

namespace cadernal {

DBComboBoxLink::DBComboBoxLink(QComboBox* combo, DataSource* source, std::string fieldName)
    : FieldDataLink(combo, source, std::move(fieldName)), combo_(combo) {
    connect(combo_, &QComboBox::activated, this, &DBComboBoxLink::modified);
    if (combo_->lineEdit() != nullptr)
        connect(combo_->lineEdit(), &QLineEdit::textEdited, this, &DBComboBoxLink::modified);
    refresh();
}

void DBComboBoxLink::show(const Field* field) {
    const QString text = fieldText(field);
    // findText answers -1 for text not among the items, which clears the selection.
    combo_->setCurrentIndex(combo_->findText(text));
    if (combo_->isEditable())
        combo_->setEditText(text);
}

void DBComboBoxLink::write(Field& field) {
    field.setText(combo_->currentText().toStdString());
}

} // namespace cadernal

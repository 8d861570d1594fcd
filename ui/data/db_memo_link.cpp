/*
 * Ties a plain-text memo to a field. Each edit of the memo marks the change pending, and
 * show/write copy text between the memo and the field.
 */
#include "ui/data/db_memo_link.h"

#include "dataset/data_set.h"
#include <QPlainTextEdit>

namespace cadernal {

DBMemoLink::DBMemoLink(QPlainTextEdit* memo, DataSource* source, std::string fieldName)
    : FieldDataLink(memo, source, std::move(fieldName)), memo_(memo) {
    // show() also sets the text and fires textChanged; modified() ignores those changes because
    // showing_ is set while show() runs.
    connect(memo_, &QPlainTextEdit::textChanged, this, &DBMemoLink::modified);
    refresh();
}

void DBMemoLink::show(const Field* field) {
    memo_->setPlainText(fieldText(field));
}

void DBMemoLink::write(Field& field) {
    field.setText(memo_->toPlainText().toStdString());
}

} // namespace cadernal

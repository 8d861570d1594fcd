#pragma once

#include "ui/data/field_data_link.h"

class QPlainTextEdit;

namespace cadernal {

// Binds a multi-line text (a TDBMemo) to a field; Enter stays a line break, so the
// text is written when the memo is left or the screen posts.
class DBMemoLink : public FieldDataLink {
    Q_OBJECT
public:
    DBMemoLink(QPlainTextEdit* memo, DataSource* source, std::string fieldName);

protected:
    void show(const Field* field) override;
    void write(Field& field) override;
    bool writesOnEnter() const override { return false; }

private:
    QPlainTextEdit* memo_; // the bound memo
};

} // namespace cadernal

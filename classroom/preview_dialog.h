#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace cadernal {

// A preview of what a confirmed write would store, before anything is: a caption, a summary line,
// a table of rows, F3 to store (accept) and F4 or Esc to cancel.
class PreviewDialog : public QDialog {
public:
    QLabel* LblResumo = nullptr;
    QPushButton* BotaoConfirmar = nullptr;
    QPushButton* BotaoCancelar = nullptr;
    QAction* ActConfirmar = nullptr;
    QAction* ActCancelar = nullptr;

protected:
    // The table is named `tableName`; `caption` heads the dialog, above the summary.
    PreviewDialog(QWidget* owner, const char* objectName, const QString& title, const QString& caption,
                  const char* tableName, const QStringList& columns);

    QTableWidget* table() const { return table_; }
    // Places a widget between the summary and the table.
    void addAboveTable(QWidget* widget);
    // Appends a row of texts, in red when it is refused.
    void addRow(const std::vector<std::string>& texts, bool refused = false);
    // Once every row is in: the columns fitted to them, and F3 on only when something would be stored.
    void finish(bool anythingToStore);

private:
    QTableWidget* table_ = nullptr;
    QVBoxLayout* body_ = nullptr;
};

} // namespace cadernal

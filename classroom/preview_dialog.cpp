/*
 * Builds the shared preview dialog: a caption, a summary label, a read-only table with the given
 * columns that selects whole rows, and Confirm (F3) and Cancel (F4) buttons. A subclass adds rows
 * with addRow, sets LblResumo's text and then calls finish. finish enables Confirm's action only
 * when there is something to store, sizes the columns and colours the form.
 */
#include "classroom/preview_dialog.h"

#include "classroom/action_helpers.h"
#include "ui/form_routines.h"

#include <QAction>
#include <QBrush>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cadernal {

PreviewDialog::PreviewDialog(QWidget* owner, const char* objectName, const QString& title,
                             const QString& caption, const char* tableName, const QStringList& columns)
    : QDialog(owner) {
    setObjectName(objectName);
    setWindowTitle(title);
    // F3 accepts and F4 rejects the dialog; the caller decides what accepting stores.
    ActConfirmar =
        MakeAction(this, "ActConfirmar", "F3 - Confirmar e Gravar", Qt::Key_F3, [this] { accept(); });
    ActCancelar = MakeAction(this, "ActCancelar", "F4 - Cancelar", Qt::Key_F4, [this] { reject(); });
    LblResumo = new QLabel(this);
    LblResumo->setObjectName("LblResumo");
    table_ = new QTableWidget(this);
    table_->setObjectName(tableName);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setColumnCount(int(columns.size()));
    table_->setHorizontalHeaderLabels(columns);
    BotaoConfirmar = MakeButton(ActConfirmar, "BotaoConfirmar", this);
    BotaoCancelar = MakeButton(ActCancelar, "BotaoCancelar", this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BotaoConfirmar);
    botoes->addWidget(BotaoCancelar);
    body_ = new QVBoxLayout(this);
    body_->addWidget(new QLabel(caption, this));
    body_->addWidget(LblResumo);
    body_->addWidget(table_, 1);
    body_->addLayout(botoes);
    resize(900, 550);
}

void PreviewDialog::addAboveTable(QWidget* widget) {
    // Inserts at the table's own index, so the widget lands between the summary label and the
    // table.
    body_->insertWidget(body_->indexOf(table_), widget);
}

void PreviewDialog::addRow(const std::vector<std::string>& texts, bool refused) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    // If texts has fewer entries than there are columns, the remaining cells stay empty; in a
    // refused row every filled cell gets red text.
    for (int c = 0; c < int(texts.size()); ++c) {
        auto* item = new QTableWidgetItem(QString::fromStdString(texts[c]));
        if (refused)
            item->setForeground(QBrush(Qt::red));
        table_->setItem(row, c, item);
    }
}

// Call this after the last addRow, so the column widths fit every row.
void PreviewDialog::finish(bool anythingToStore) {
    ActConfirmar->setEnabled(anythingToStore);
    table_->resizeColumnsToContents();
    ColoreFormulario(this);
}

} // namespace cadernal

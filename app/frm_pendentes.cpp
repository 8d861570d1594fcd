/*
 * Lists the saves held in the journal of a PendingSaves in a read-only grid where one row can be
 * selected, and lets the teacher send them all or discard one that the server refused. mostra
 * rebuilds the whole grid from journal()->entries() on every call. It tags each cell with the
 * entry's seq and its refused flag, and the discard action reads those tags back from the selected
 * row. Both actions call mostra afterwards, so the grid follows the journal after envia or
 * discard. A null journal gives an empty grid and makes discard do nothing.
 */
#include "app/frm_pendentes.h"

#include "app/pending_saves.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cadernal {

namespace {

const QString kTitulo = QStringLiteral("Lançamentos pendentes");

// Builds a push button that carries the action's text and triggers the action on click, so the
// button and the keyboard shortcut run the same slot.
QPushButton* Botao(QWidget* parent, const char* name, QAction* action) {
    auto* botao = new QPushButton(action->text(), parent);
    botao->setObjectName(QString::fromLatin1(name));
    QObject::connect(botao, &QPushButton::clicked, action, &QAction::trigger);
    return botao;
}

} // namespace

TFrmPendentes::TFrmPendentes(PendingSaves& pendentes, QWidget* parent)
    : QDialog(parent), pendentes_(pendentes) {
    setObjectName(QStringLiteral("FrmPendentes"));
    setWindowTitle(kTitulo);
    resize(900, 400);
    // The grid starts with zero rows, and mostra sets the row count.
    GradePendentes = new QTableWidget(0, 4, this);
    GradePendentes->setObjectName(QStringLiteral("GradePendentes"));
    GradePendentes->setHorizontalHeaderLabels({QStringLiteral("Situação"), QStringLiteral("Guardado em"),
                                               QStringLiteral("Lançamento"),
                                               QStringLiteral("Motivo da recusa")});
    GradePendentes->setSelectionBehavior(QAbstractItemView::SelectRows);
    GradePendentes->setSelectionMode(QAbstractItemView::SingleSelection);
    GradePendentes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GradePendentes->horizontalHeader()->setStretchLastSection(true);

    ActEnviar = new QAction(QStringLiteral("Enviar pendentes (F3)"), this);
    ActEnviar->setObjectName(QStringLiteral("ActEnviar"));
    ActEnviar->setShortcut(QKeySequence(Qt::Key_F3));
    ActDescartar = new QAction(QStringLiteral("Descartar recusado (Del)"), this);
    ActDescartar->setObjectName(QStringLiteral("ActDescartar"));
    ActDescartar->setShortcut(QKeySequence(Qt::Key_Delete));
    // The shortcuts only fire once the actions are added to a widget, here the dialog itself.
    addActions({ActEnviar, ActDescartar});
    connect(ActEnviar, &QAction::triggered, this, &TFrmPendentes::ActEnviarExecute);
    connect(ActDescartar, &QAction::triggered, this, &TFrmPendentes::ActDescartarExecute);

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(Botao(this, "BtnEnviar", ActEnviar));
    botoes->addWidget(Botao(this, "BtnDescartar", ActDescartar));
    botoes->addStretch();
    auto* fechar = new QPushButton(QStringLiteral("Fechar (Esc)"), this);
    fechar->setObjectName(QStringLiteral("BtnFechar"));
    // Closing the dialog changes nothing in the journal.
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GradePendentes);
    layout->addLayout(botoes);
    // Fills the grid at once, so the dialog opens with the current journal.
    mostra();
}

void TFrmPendentes::mostra() {
    // Without a journal the list is empty, so the grid shows no rows.
    const std::vector<JournalEntry> lista =
        pendentes_.journal() ? pendentes_.journal()->entries() : std::vector<JournalEntry>{};
    GradePendentes->setRowCount(static_cast<int>(lista.size()));
    // The loop bound is the row count just set from lista.size(), so every index is valid in
    // lista.
    for (int linha = 0; linha < GradePendentes->rowCount(); ++linha) {
        const JournalEntry& e = lista[static_cast<size_t>(linha)];
        const bool recusada = e.estado == JournalEntry::Estado::Recusada;
        const QStringList textos{recusada ? QStringLiteral("RECUSADO") : QStringLiteral("Pendente"),
                                 QString::fromStdString(e.criado), QString::fromStdString(e.descricao),
                                 QString::fromStdString(e.motivo)};
        for (int coluna = 0; coluna < textos.size(); ++coluna) {
            auto* item = new QTableWidgetItem(textos[coluna]);
            // Every column gets the seq (UserRole) and the refused flag (UserRole + 1), so any
            // cell identifies its entry. ActDescartarExecute reads column 2.
            item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(e.seq));
            item->setData(Qt::UserRole + 1, recusada);
            if (recusada)
                item->setForeground(Qt::red);
            GradePendentes->setItem(linha, coluna, item);
        }
    }
    GradePendentes->resizeColumnsToContents();
    // The selection goes back to the first row after each rebuild, including after sending or
    // discarding.
    if (GradePendentes->rowCount() > 0)
        GradePendentes->selectRow(0);
    GradePendentes->setFocus();
}

void TFrmPendentes::ActEnviarExecute() {
    // Sending is left to PendingSaves, and the grid is then redrawn because entries may have been
    // sent or refused.
    pendentes_.envia(true);
    mostra();
}

void TFrmPendentes::ActDescartarExecute() {
    const int linha = GradePendentes->currentRow();
    const QTableWidgetItem* item = linha >= 0 ? GradePendentes->item(linha, 2) : nullptr;
    // No current row or no journal means there is nothing to discard, and no message is shown.
    if (!item || !pendentes_.journal())
        return;
    // The refused flag stored by mostra decides this, and a pending entry only gets a warning.
    if (!item->data(Qt::UserRole + 1).toBool()) {
        Dialogs::instance().warning(kTitulo,
                                    QStringLiteral("Só um lançamento recusado pelo servidor pode ser "
                                                   "descartado; este ainda será enviado."));
        return;
    }
    // The question quotes the description cell; answering No leaves the journal untouched.
    if (!Dialogs::instance().question(kTitulo, QStringLiteral("Descartar o lançamento recusado \"") +
                                                   item->text() +
                                                   QStringLiteral("\" ? Ele não será gravado no servidor.")))
        return;
    // Stays 0 when discard throws, so after the error message the orphan warning is skipped.
    int orfaos = 0;
    try {
        orfaos = pendentes_.journal()->discard(item->data(Qt::UserRole).toLongLong());
    } catch (const std::exception& e) {
        Dialogs::instance().error(kTitulo, QString::fromStdString(e.what()));
    }
    // Refresh and redraw run even after a failed discard, so the grid shows the journal as it now
    // is.
    pendentes_.atualiza();
    mostra();
    // discard returns how many other entries depended on the discarded one; for example 2 gives
    // "Atenção, 2 lançamento(s) pendente(s)…".
    if (orfaos > 0)
        Dialogs::instance().warning(
            kTitulo, QStringLiteral("Atenção, %1 lançamento(s) pendente(s) alteravam um registro novo do "
                                    "lançamento descartado e não podem mais ser enviados: ficam recusados, "
                                    "com o motivo, até serem descartados também.")
                         .arg(orfaos));
}

} // namespace cadernal

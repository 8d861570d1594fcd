#pragma once

#include <QDialog>

class QAction;
class QTableWidget;

namespace cadernal {

class PendingSaves;

// "Lançamentos pendentes": the teacher's saves that wait for the server, in the order they will
// be sent, and those the server refused, with its reason. F3 sends what waits; Del discards the
// chosen refused save after a Yes (a pending one is never discarded: it is still to be sent).
class TFrmPendentes : public QDialog {
    Q_OBJECT
public:
    TFrmPendentes(PendingSaves& pendentes, QWidget* parent = nullptr);

    QTableWidget* GradePendentes;
    QAction* ActEnviar;
    QAction* ActDescartar;

private:
    void mostra();
    void ActEnviarExecute();
    void ActDescartarExecute();

    PendingSaves& pendentes_;
};

} // namespace cadernal

#pragma once

#include "evaluation/closing_run.h"

#include <QDialog>

class QAction;
class QLabel;
class QPushButton;
class QTableWidget;

namespace cadernal {

// "Prévia do Fechamento": what the closing will store, per subject and student, beside what the
// grade stub holds now (new, changed, unchanged), and the subjects refused with their reasons.
// The teacher confirms (F3) or cancels (F4, Esc); nothing is stored before the confirmation.
class TFrmPreviaFechamento : public QDialog {
public:
    TFrmPreviaFechamento(const PreviaDoFechamento& previa, QWidget* owner);

    QLabel* LblResumo = nullptr;  // one line a subject: students, new, changed, lessons given
    QLabel* LblRecusas = nullptr; // the refused subjects
    QTableWidget* GradePrevia = nullptr;
    QPushButton* BotaoConfirmar = nullptr;
    QPushButton* BotaoCancelar = nullptr;
    QAction* ActConfirmar = nullptr;
    QAction* ActCancelar = nullptr;

private:
    void mostra(const PreviaDoFechamento& previa);
};

} // namespace cadernal

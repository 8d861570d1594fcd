#pragma once

#include "classroom/preview_dialog.h"
#include "evaluation/closing_run.h"

namespace cadernal {

// "Prévia do Fechamento": what the closing will store, per subject and student, beside what the
// grade stub holds now (new, changed, unchanged), and the subjects refused with their reasons.
// The teacher confirms (F3) or cancels (F4, Esc); nothing is stored before the confirmation.
// The summary has one line a subject: students, new, changed, lessons given.
class TFrmPreviaFechamento : public PreviewDialog {
public:
    TFrmPreviaFechamento(const PreviaDoFechamento& previa, QWidget* owner);

    QLabel* LblRecusas = nullptr; // the refused subjects
    QTableWidget* GradePrevia = nullptr;

private:
    void mostra(const PreviaDoFechamento& previa);
};

} // namespace cadernal

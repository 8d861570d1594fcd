/*
 * Guards the closing of a dialog: F10, Esc and the window's close button all go through mayClose.
 */
#include "classroom/guarded_dialog.h"

#include "ui/dialogs.h"

#include <QCloseEvent>

namespace cadernal {

bool GuardedDialog::mayClose() {
    if (!isEditing())
        return true;
    // While something is being edited, the teacher is warned and the close is refused.
    Dialogs::instance().warning(windowTitle(),
                                "Atenção, [[ Gravar ou CANCELAR ]] antes de sair do Formulário !!!...");
    return false;
}

void GuardedDialog::leave() {
    if (mayClose())
        QDialog::accept();
}

void GuardedDialog::reject() {
    if (mayClose())
        QDialog::reject();
}

// Ignoring the event keeps the window open.
void GuardedDialog::closeEvent(QCloseEvent* event) {
    if (mayClose())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace cadernal

/*
 * F10, Esc and the window's close all go through podeFechar, which lets the dialog close only when
 * editando() is false. Otherwise it shows a warning and stops the close or reject, and closeEvent
 * ignores the event.
 */
#include "attendance/guarded_dialog.h"

#include "ui/dialogs.h"

#include <QCloseEvent>

namespace cadernal {

bool DialogoComGravacao::podeFechar() {
    if (!editando())
        return true;
    Dialogs::instance().warning(windowTitle(),
                                "Atenção, [[ Gravar ou CANCELAR ]] antes de sair do Formulário !!!...");
    return false;
}

void DialogoComGravacao::Sair() {
    if (podeFechar())
        QDialog::accept();
}

void DialogoComGravacao::reject() {
    if (podeFechar())
        QDialog::reject();
}

void DialogoComGravacao::closeEvent(QCloseEvent* event) {
    if (podeFechar())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace cadernal

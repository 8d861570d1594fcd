/*
 * Runs FormShow, through Protegido, only on the dialog's first show; later shows skip it.
 */
#include "info/formulario.h"

#include "info/screen_helpers.h"

namespace cadernal {

void TFormulario::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (aberto_)
        return;
    aberto_ = true;
    Protegido([this] { FormShow(); });
}

} // namespace cadernal

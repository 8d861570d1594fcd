/*
 * Runs a screen's FormShow once, on its first show, inside RunGuarded.
 */
#include "classroom/opening_dialog.h"

#include "classroom/action_helpers.h"

namespace cadernal {

void OpeningDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (opened_)
        return;
    // The flag is set before FormShow runs, so any later show skips it.
    opened_ = true;
    RunGuarded(windowTitle(), [this] { FormShow(); });
}

} // namespace cadernal

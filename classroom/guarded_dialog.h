#pragma once

#include "classroom/opening_dialog.h"

namespace cadernal {

// A screen that refuses to close while something is being edited: its F10, Esc and
// the window's close all ask isEditing() first and tell the teacher to save or cancel.
class GuardedDialog : public OpeningDialog {
public:
    using OpeningDialog::OpeningDialog;

    void reject() override;

protected:
    // Something typed or marked is neither saved nor cancelled.
    virtual bool isEditing() const = 0;
    // F10: closes unless something is being edited.
    void leave();
    void closeEvent(QCloseEvent* event) override;

private:
    bool mayClose();
};

} // namespace cadernal

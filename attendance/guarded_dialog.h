#pragma once

#include <QDialog>

namespace cadernal {

// A screen that refuses to close while something is being edited: its F10, Esc and
// the window's close all ask editando() first and tell the teacher to save or cancel.
class DialogoComGravacao : public QDialog {
public:
    using QDialog::QDialog;

    void reject() override;

protected:
    // Something typed or marked is neither saved nor cancelled.
    virtual bool editando() const = 0;
    // F10: closes unless something is being edited.
    void Sair();
    void closeEvent(QCloseEvent* event) override;

private:
    bool podeFechar();
};

} // namespace cadernal

#pragma once

#include <QDialog>

namespace cadernal {

// A screen whose opening (fetching its data, placing the focus) runs once, when it is
// first shown; a failure of the opening is shown in the error box. A screen that opens
// in its constructor leaves FormShow() empty.
class OpeningDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    virtual void FormShow() {}
    void showEvent(QShowEvent* event) override;

private:
    bool opened_ = false; // the opening ran
};

} // namespace cadernal

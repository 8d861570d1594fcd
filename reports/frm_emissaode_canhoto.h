#pragma once

#include "classroom/class_context.h"
#include "classroom/opening_dialog.h"

#include <string>

class QAction;
class QPushButton;

namespace cadernal {

class TComboBox;
class TDM;

// "Impressão de Canhoto": the period whose grade stub prints, chosen in a list of the subject's
// periods; F9 asks and opens the preview, F10 closes. Opened by the stub screen over the grade
// sheet it built and the lists it read (the teacher's subjects, the class's lessons, the
// relocation records, the year's configuration).
class TFrmEmissaodeCanhoto : public OpeningDialog {
public:
    TFrmEmissaodeCanhoto(TDM& dm, ClassContext ctx, QWidget* owner);

    std::string aBimestre; // the chosen period's code; empty until one is chosen

    TComboBox* ComboBimestre = nullptr;
    QPushButton* BitBtn1 = nullptr; // F9
    QPushButton* BitBtn2 = nullptr; // F10
    QAction* ActImprimir = nullptr;
    QAction* ActSair = nullptr;

protected:
    void FormShow() override;

private:
    void ActImprimirExecute();

    TDM& dm_;
    ClassContext ctx_;
};

} // namespace cadernal

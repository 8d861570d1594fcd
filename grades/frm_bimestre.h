#pragma once

#include "classroom/opening_dialog.h"

#include <string>

class QAction;
class QPushButton;

namespace cadernal {

class TComboBox;

// "Escolha de Bimestre": the stub's chooser of the bimester whose grades F5 deletes.
class TFrmBimestre : public OpeningDialog {
public:
    explicit TFrmBimestre(QWidget* owner);

    int fQUANTBIM = 0;     // the subject's terms, set before showing
    std::string aBimestre; // the chosen code "1".."4"; empty when cancelled

    TComboBox* ComboBoxBIMESTRE = nullptr;
    QPushButton* BotaoConfirmar = nullptr;
    QPushButton* BotaoCancelar = nullptr;
    QAction* ActConfirmar = nullptr;
    QAction* ActCancelar = nullptr;

protected:
    void FormShow() override;

private:
    void ActConfirmarExecute();
    void ActCancelarExecute();
};

} // namespace cadernal

#pragma once

#include "classroom/class_context.h"
#include "classroom/opening_dialog.h"

#include <string>

class QAction;
class QLabel;
class QPushButton;

namespace cadernal {

class TComboBox;
class TDM;

// "Exclusão de Notas Avaliação": removes one evaluation of the overview's bimester from the
// class and subject, after a question naming it: its value leaves the distributed record and
// the marks leave every student's record, all reopened for entry. Works on the lists the
// overview read; the overview shows its sheet again when this closes.
class TFrmNotasAvalicaoExclusao : public OpeningDialog {
public:
    TFrmNotasAvalicaoExclusao(TDM& dm, QWidget* owner, ClassContext ctx, std::string bimestre);

    QLabel* Label1 = nullptr;
    TComboBox* ComboAVALIACAO = nullptr; // "1ª Avaliação" to "8ª Avaliação", typing allowed
    QPushButton* BotaoExcluir = nullptr;
    QPushButton* BotaoSair = nullptr;
    QLabel* LblSituacao = nullptr; // what the last deletion did

    QAction* ActExcluir = nullptr;
    QAction* ActSair = nullptr;

protected:
    void FormShow() override;

private:
    void ActExcluirExecute();

    TDM& dm_;
    ClassContext ctx_;     // the overview's class and subject
    std::string bimestre_; // the overview's bimester code
};

} // namespace cadernal

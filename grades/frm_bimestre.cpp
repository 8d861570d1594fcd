/*
 * Modal chooser of a bimester. The caller sets fQUANTBIM before exec, and FormShow lists that many
 * entries. Each change of the combo index rewrites aBimestre. Confirm accepts only once an entry
 * is chosen, and cancel clears the code before rejecting.
 */
#include "grades/frm_bimestre.h"

#include "classroom/action_helpers.h"
#include "ui/form_routines.h"
#include "ui/input_controls.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace cadernal {

TFrmBimestre::TFrmBimestre(QWidget* owner) : OpeningDialog(owner) {
    setObjectName("TFrmBimestre");
    setWindowTitle("Escolha de Bimestre");
    ActConfirmar =
        MakeAction(this, "ActConfirmar", "F2 - &Confirmar", Qt::Key_F2, [this] { ActConfirmarExecute(); });
    ActCancelar =
        MakeAction(this, "ActCancelar", "F3 - Cancelar", Qt::Key_F3, [this] { ActCancelarExecute(); });
    ComboBoxBIMESTRE = new TComboBox(this);
    ComboBoxBIMESTRE->setObjectName("ComboBoxBIMESTRE");
    connect(ComboBoxBIMESTRE, &QComboBox::currentIndexChanged, this,
            [this](int i) { aBimestre = i >= 0 && i <= 3 ? std::to_string(i + 1) : std::string(); });
    BotaoConfirmar = MakeButton(ActConfirmar, "BotaoConfirmar", this);
    BotaoCancelar = MakeButton(ActCancelar, "BotaoCancelar", this);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Bimestre:", this), 0, 0);
    g->addWidget(ComboBoxBIMESTRE, 0, 1, 1, 2);
    g->addWidget(BotaoConfirmar, 1, 1);
    g->addWidget(BotaoCancelar, 1, 2);
    ColoreFormulario(this);
}

void TFrmBimestre::FormShow() {
    ComboBoxBIMESTRE->clear();
    aBimestre.clear();
    // A count outside 1 to 4 leaves the combo empty, so confirm can never accept.
    if (fQUANTBIM >= 1 && fQUANTBIM <= 4)
        for (int n = 1; n <= fQUANTBIM; ++n)
            ComboBoxBIMESTRE->addItem(QString("%1º BIMESTRE").arg(n));
    // Index -1 means no bimester is preselected, so the teacher has to pick one.
    ComboBoxBIMESTRE->setCurrentIndex(-1);
    ComboBoxBIMESTRE->setFocus();
}

void TFrmBimestre::ActConfirmarExecute() {
    // Empty text means nothing was chosen, and the dialog stays open.
    if (!ComboBoxBIMESTRE->currentText().isEmpty())
        accept();
}

void TFrmBimestre::ActCancelarExecute() {
    aBimestre.clear();
    reject();
}

} // namespace cadernal

/*
 * A password-change dialog with three masked boxes for the current password, the new one and its
 * repeat. F2 confirms and F10 closes. ActConfirmarExecute passes the logged teacher's id and the
 * three texts to TrocaSenha, which does the checking and saving. The dialog only reacts to the
 * result: it accepts on success, and otherwise warns and clears the boxes that must be typed
 * again.
 */
#include "app/frm_redefinir_senha.h"

#include "app/action_button.h"
#include "app/login_rules.h"
#include "server/login_context.h"
#include "ui/dialogs.h"
#include "ui/form_routines.h"
#include "ui/input_controls.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace cadernal {

namespace {

const QString Titulo = QStringLiteral("Mudança de Senha");

// Makes a masked edit box that takes at most 6 characters and uses the given object name.
TEdit* Senha(QWidget* parent, const char* nome) {
    auto* edit = new TEdit(parent);
    edit->setObjectName(QLatin1String(nome));
    edit->setMaxLength(6);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

TFrmRedefinirSenha::TFrmRedefinirSenha(TDM& dm, QWidget* owner) : QDialog(owner), dm_(dm) {
    setObjectName(QStringLiteral("FrmRedefinirSenha"));
    setWindowTitle(Titulo);
    auto* layout = new QFormLayout(this);
    EditSENHA = Senha(this, "EditSENHA");
    EditSENHANOVA = Senha(this, "EditSENHANOVA");
    EditSENHANOVA1 = Senha(this, "EditSENHANOVA1");
    layout->addRow(QStringLiteral("Senha Atual:"), EditSENHA);
    layout->addRow(QStringLiteral("Nova Senha:"), EditSENHANOVA);
    layout->addRow(QStringLiteral("Confirma a Senha:"), EditSENHANOVA1);
    BotaoConfirmar =
        ActionButton(this, "BotaoConfirmar", "ActConfirmar", QStringLiteral("F2 - &Confirmar"), Qt::Key_F2);
    BitSair = ActionButton(this, "BitSair", "ActSair", QStringLiteral("F10 - &Sair"), Qt::Key_F10);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BotaoConfirmar);
    botoes->addWidget(BitSair);
    layout->addRow(botoes);
    // The actions are found by the names given to ActionButton, so these strings must match the
    // ones passed above.
    connect(findChild<QAction*>("ActConfirmar"), &QAction::triggered, this,
            &TFrmRedefinirSenha::ActConfirmarExecute);
    connect(findChild<QAction*>("ActSair"), &QAction::triggered, this, &QDialog::reject);
    ColoreFormulario(this);
}

TFrmRedefinirSenha::~TFrmRedefinirSenha() = default;

// The cursor starts in the current-password box every time the dialog is shown.
void TFrmRedefinirSenha::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    EditSENHA->setFocus();
}

void TFrmRedefinirSenha::ActConfirmarExecute() {
    const TrocaDeSenha troca = TrocaSenha(dm_, Login().idProfessor, EditSENHA->text(), EditSENHANOVA->text(),
                                          EditSENHANOVA1->text());
    // An ignored change shows no message and leaves the boxes as they were typed.
    if (troca.resultado == ResultadoTrocaSenha::Ignorada)
        return;
    // The success message comes from the same MensagemTrocaSenha as the warnings, and accept
    // closes the dialog.
    if (troca.resultado == ResultadoTrocaSenha::Alterada) {
        Dialogs::instance().information(Titulo, MensagemTrocaSenha(troca));
        accept();
        return;
    }
    Dialogs::instance().warning(Titulo, MensagemTrocaSenha(troca));
    // A wrong current password clears only that box. A mismatched or empty new password clears
    // both new boxes. Any other result leaves all three as typed.
    switch (troca.resultado) {
    case ResultadoTrocaSenha::SenhaAtualErrada:
        EditSENHA->clear();
        EditSENHA->setFocus();
        break;
    case ResultadoTrocaSenha::SenhasDiferentes:
    case ResultadoTrocaSenha::NovaSenhaVazia:
        EditSENHANOVA->clear();
        EditSENHANOVA1->clear();
        EditSENHANOVA->setFocus();
        break;
    default:
        break;
    }
}

} // namespace cadernal

#pragma once

#include <QDialog>

class QPushButton;

namespace cadernal {

class TDM;
class TEdit;

// "Mudança de Senha": the logged teacher replaces the password after typing the current one.
class TFrmRedefinirSenha : public QDialog {
    Q_OBJECT
public:
    TFrmRedefinirSenha(TDM& dm, QWidget* owner);
    ~TFrmRedefinirSenha() override;

    TEdit* EditSENHA;            // the current password
    TEdit* EditSENHANOVA;        // the new password
    TEdit* EditSENHANOVA1;       // the new password again
    QPushButton* BotaoConfirmar; // "F2 - &Confirmar"
    QPushButton* BitSair;        // "F10 - &Sair"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ActConfirmarExecute();

    TDM& dm_; // the data module holding the teacher's password row
};

} // namespace cadernal

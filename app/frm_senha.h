#pragma once

#include "app/conexao_servidor.h"
#include "app/login_rules.h"
#include "app/program_environment.h"
#include "app/server_indicator.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QPushButton;

namespace cadernal {

class TDM;
class TEdit;
class TComboBox;

// The login window: identifies the teacher (school, year, teacher id, password and
// network), connects to the chosen host, runs the server's checks, writes the
// single-login stamp and fills the login context. It closes only after a login or
// when the program ends.
class TFrmSenha : public QDialog {
    Q_OBJECT
public:
    TFrmSenha(TDM& dm, ProgramEnvironment ambiente, QWidget* owner);
    ~TFrmSenha() override;

    TEdit* EditESCOLA;          // school id
    TEdit* EditANO;             // school year, 4 characters at most
    TEdit* EditLOGIN;           // teacher id
    TEdit* EditSENHA;           // password, 6 characters at most, never shown
    TComboBox* ComboREDE;       // LOCAL (primary host) or REMOTO (secondary host)
    QCheckBox* ChSalvarUsuario; // remember school, year and teacher on this computer
    ServerIndicator indicador;  // Imagem_Verde, Imagem_Vermelha, LblMensagem
    QPushButton* BitBtn1;       // "Conectar"
    QPushButton* BitBtn2;       // "Sair"
    QAction* ActConfiguracao;   // Ctrl+F10: the configuration screen, then the end of the program

    int pConfirmou = 0; // 1 after a successful login; read by the menu

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void done(int result) override;

private:
    void criaControles();
    void LeUsuarioSalvo();
    void GravaUsuario();
    void BitBtn1Click();
    void BitBtn2Click();
    void ActConfiguracaoExecute();
    // The connection step: false when nothing is configured (the program then ends).
    bool ConectaLogin();
    // Shows the refusal's message (with `detalhe` under it) and clears its boxes.
    void Recusa(ResultadoLogin resultado, const QString& detalhe = {});
    // What failed with the server: the host, port and settings of the connection step,
    // the reason and what to fix in CLIENTE.INI.
    QString DetalheFalha(const QString& motivo) const;
    // The password box when school, year and teacher came filled, else the school box.
    void FocoInicial();
    void Encerra();

    TDM& dm_;                          // the data module whose connection the login opens
    ProgramEnvironment ambiente_;      // settings store, program folder, machine identity, program end
    int sSairFrm = 0;                  // 1 once the window may close
    QString sSerialHD;                 // this machine's identity, read when shown
    ConfiguracaoConexao configuracao_; // CLIENTE.INI as the last connection step read it
    int escolha_ = 0;                  // the host choice of the last connection step
    TentativaConexao tentativa_;       // what the last connection step tried
};

} // namespace cadernal

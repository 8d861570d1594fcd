#pragma once

#include "app/program_environment.h"
#include "app/server_indicator.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QPushButton;

namespace cadernal {

class TDM;
class TEdit;

// "Configuração Client": tests a host and port against the school server and stores
// them in CLIENTE.INI. The program ends after it closes, so what it stores takes
// effect at the next start; storing says so, and which network uses the stored host. The decimal
// separator of the CSV files is a setting of this computer, kept as soon as it is changed.
class TFrmConfiguracao : public QDialog {
    Q_OBJECT
public:
    TFrmConfiguracao(TDM& dm, ProgramEnvironment ambiente, QWidget* owner);
    ~TFrmConfiguracao() override;

    TEdit* EditMYHOST;                      // the primary host, 150 characters at most
    TEdit* EditPORTA;                       // the port, 6 characters at most
    ServerIndicator indicador;              // Image_Verde, Imagem_Vermelha, LblMensagem: the test's result
    QPushButton* BotaoTestar;               // "Testar Conexão" (F9)
    QPushButton* BotaoGravar;               // "F2 - Gravar Ini"
    QPushButton* BitBtn1;                   // "F10 - &Sair"
    QCheckBox* BoxVirgulaDecimal = nullptr; // the CSV files' decimal separator: comma (default) or point

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ActTestarExecute();
    void ActGravarExecute();

    TDM& dm_;                     // the data module whose connection the test points
    ProgramEnvironment ambiente_; // the program's folder and settings
};

} // namespace cadernal

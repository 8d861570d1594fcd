#pragma once

#include "classroom/header_controls.h"
#include "classroom/opening_dialog.h"

#include <QString>

#include <functional>
#include <string>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;

namespace cadernal {

class ClassHeader;
class TComboBox;
class TDM;

// "Impressão de Diário": the diary of one class, subject and period, up to four documents chosen
// with tick boxes, printed one after the other (each preview blocking) or saved as PDF files
// into a folder. The documents' rules live in diary_run; this class moves values between them
// and the controls.
class TFrmImpressaoDiario : public OpeningDialog, public HeaderControls {
public:
    TFrmImpressaoDiario(TDM& dm, QWidget* owner);

    std::string aBimestre;  // the diary's period code
    std::string aBimestre1; // the stub's period code

    ClassHeader* Cabecalho = nullptr;
    QLabel* DBTextLANCADO = nullptr; // LANCADO of the period's distribution row: "SIM"/"NÃO"
    QCheckBox* BoxPresenca = nullptr;
    QCheckBox* BoxConteudo = nullptr;
    QCheckBox* BoxAvaliacao = nullptr;
    QCheckBox* BoxCanhoto = nullptr;
    TComboBox* ComboBIMESTRE1 = nullptr; // the stub's period, enabled while "Canhoto" is ticked
    QPushButton* BitBtn1 = nullptr;      // F9
    QPushButton* BitBtn3 = nullptr;      // Ctrl+S
    QPushButton* BitBtn2 = nullptr;      // F10

    QAction* ActTurmaMateria = nullptr;
    QAction* ActImprimir = nullptr;
    QAction* ActSalvarPdf = nullptr;
    QAction* ActSair = nullptr;

    // Asked for the folder the PDFs go to; empty: the teacher gave up. A test answers it.
    std::function<QString(QWidget*)> askFolder;

protected:
    void FormShow() override;

private:
    void criaControles();
    void periodoEscolhido();
    void canhotoMarcado(bool marcado);
    // The documents of the chosen boxes handed one by one to `usa`; a server error stops the run
    // and is told. False when nothing was printed for that reason or no class was chosen.
    bool emite(const std::function<void(const struct DocumentoDoDiario&)>& usa);
    void ActTurmaMateriaExecute();
    void ActImprimirExecute();
    void ActSalvarPdfExecute();

    TDM& dm_;
};

} // namespace cadernal

#pragma once

#include "classroom/class_context.h"
#include "classroom/guarded_dialog.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;

namespace cadernal {

class TComboBox;
class TDM;
class TEdit;

// What the grade and recovery entry screens share: the stub's class and subject in the
// header with the period chooser, its maximum and its lessons; the student's panel; the status
// line; and the save that keeps a failed action on screen until F3 sends it again.
class GradeEntryForm : public GuardedDialog {
public:
    std::string _Bimestre; // the period code being typed, set by F2

    QLabel *DBText1 = nullptr, *DBText2 = nullptr, *DBText3 = nullptr, *DBText4 = nullptr, *DBText5 = nullptr;
    TComboBox* ComboBIMESTRE = nullptr;
    QLabel* LblPontos = nullptr; // "Pontos:" or "Conceitos:"
    TEdit* EditNOTA = nullptr;   // the period's maximum or concept
    TEdit* EditAULASPREVISTAS = nullptr;
    TEdit* EditAULASDADAS = nullptr;
    QPushButton* BotaoAcessar = nullptr;
    QWidget* PainelDigitacao = nullptr;
    TEdit* EditCHAMADA = nullptr;
    TEdit* EditNOMEALUNO = nullptr;
    QLabel* LabelObs = nullptr;
    TEdit* EditPONTOS = nullptr;
    TComboBox* ComboCONCEITO = nullptr;
    TEdit* DbEditFALTAS = nullptr;  // absences on the grade record (DIGFALTAGRA 1)
    TEdit* DBEditFALTAS1 = nullptr; // absences on the absence record
    QLabel* LblSituacao = nullptr;  // the last student stored

protected:
    GradeEntryForm(TDM& dm, const QString& title, QWidget* owner);

    // Builds the header and the student's panel; F2's button runs `buscar`. The screen adds its
    // own controls to cabecalho_ and painel_, then lays the form out with montaTela.
    void criaControles(QAction* buscar);
    void montaTela(std::initializer_list<QPushButton*> botoes);

    ClassContext contexto() const;
    void avisa(const std::string& text);
    // Reads the stub subject's grade type and absence mode, shows its class and subject, and
    // shows the value and absence boxes that apply; false when the subject is not listed.
    bool mostraMateria(const ClassContext& ctx);
    void preencheBimestres(const std::vector<std::string>& itens);
    // Fills the concept choosers from the school's concepts (letter as the item's data).
    void preencheConceitos(std::initializer_list<TComboBox*> combos);
    // Runs one save to the server; a failure is told and leaves the action pending.
    bool grava(const std::function<void()>& save, const QString& espera = "Gravando no servidor, aguarde...");
    // Drops a failed save: the grade records (and the absence records) again as stored.
    void descartaPendente(bool comFaltas);
    // "call number name" of the student in the panel, for the status line.
    std::string alunoNoPainel() const;
    bool isEditing() const override;

    TDM& dm_;
    const QString titulo_;
    QGridLayout* cabecalho_ = nullptr;
    QGridLayout* painel_ = nullptr;
    std::string poncon_;       // the subject's grade type
    bool digitaFalta_ = false; // DIGFALTAGRA: absences on the grade record
    int linha_ = 0;            // the sheet row opened
    bool aberto_ = false;      // the opened student's records are in edit
    bool pendente_ = false;    // a save that failed waits to be sent again
};

} // namespace cadernal

#pragma once

#include "classroom/class_context.h"
#include "classroom/guarded_dialog.h"
#include "common/currency.h"

#include <set>
#include <string>

class QAction;
class QLabel;
class QPushButton;

namespace cadernal {

class TComboBox;
class TDM;
class TEdit;

// "Digitação de Notas": the grades and absences of one bimester of the class and subject the
// stub shows, typed student by student from the keyboard: F2 starts the bimester, Enter on a call
// number opens its student, the value and Enter confirm (one action each) and open the next
// student; the last one's action carries the bimester's delivery stamp when every student still
// in the class has a grade of it. The rules live in grade_entry_rules and grade_entry_writer.
class TFrmNotasDigitacao : public GuardedDialog {
public:
    TFrmNotasDigitacao(TDM& dm, QWidget* owner);

    std::string _Bimestre; // the bimester code being typed, set by F2

    QLabel *DBText1 = nullptr, *DBText2 = nullptr, *DBText3 = nullptr, *DBText4 = nullptr, *DBText5 = nullptr;
    TComboBox* ComboBIMESTRE = nullptr;
    QLabel* LblPontos = nullptr; // "Pontos:" or "Conceitos:"
    TEdit* EditNOTA = nullptr;   // the bimester's maximum or concept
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
    QPushButton* BotaoConfirmar = nullptr;
    QPushButton* BotaoCancelar = nullptr;
    QPushButton* BotaoExcluir = nullptr;
    QPushButton* BotaoConteudo = nullptr;
    QLabel* LblSituacao = nullptr; // the last student stored

    QAction* ActBuscar = nullptr;
    QAction* ActConfirmar = nullptr;
    QAction* ActCancelar = nullptr;
    QAction* ActExcluir = nullptr;
    QAction* ActSair = nullptr;

protected:
    void FormShow() override;
    bool isEditing() const override;

private:
    void criaControles();
    ClassContext contexto() const;
    void avisa(const std::string& text);
    TEdit* caixaDeFaltas() const;
    QWidget* caixaDoValor() const;
    void Mostra_AulasDadas();
    void limpaAluno();
    // Moves the walk to the first student to type from sheet row `recNo` on; false at the end.
    bool chamadaDesde(int recNo);
    void abreAluno();
    void Mostra_DigitacaodaNota();
    void proximo();
    void fimDaPassagem();
    bool ultimo() const;
    std::set<int32_t> ativos() const;
    bool grava(bool entrega);

    void ActBuscarExecute();
    void ActConfirmarExecute();
    void ActCancelarExecute();
    void ActExcluirExecute();
    void ActSairExecute();

    TDM& dm_;
    std::string poncon_;       // the subject's grade type
    bool digitaFalta_ = false; // DIGFALTAGRA: absences on the grade record
    int digitoAvaliacao_ = 1;  // DIGITOAVALIACAO: decimals of a typed grade
    Currency maximo_;          // the bimester's maximum points
    int aulasDadas_ = 0;       // lessons given in the bimester, the absences' limit
    int linha_ = 0;            // the sheet row being typed
    bool aberto_ = false;      // a student's records are in edit
    bool pendente_ = false;    // a save that failed waits to be sent again
};

} // namespace cadernal

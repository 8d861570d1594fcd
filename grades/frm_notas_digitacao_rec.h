#pragma once

#include "common/currency.h"
#include "grades/grade_entry_form.h"
#include "grading/recovery_rules.h"

#include <string>

class QAction;
class QLabel;
class QPushButton;

namespace cadernal {

class TComboBox;
class TDM;
class TEdit;

// "Digitação de Recuperação": the recovery of a bimester, a semester or a final opportunity
// typed for the students below the pass mark, student by student from the keyboard: F2 starts
// the chosen recovery, Enter on a call number opens the first student from it who may receive
// it, the value and Enter confirm (one action each) and open the next one. Every value comes
// from the grading rules (RecuperacaoDigitada, RecuperacaoDaProva, RecuperacaoLiberada).
class TFrmNotasDigitacaoRec : public GradeEntryForm {
public:
    TFrmNotasDigitacaoRec(TDM& dm, QWidget* owner);

    int _Recuperacao = 1; // 1: bimester, semester or 1st final opportunity; 2: the 2nd
    Currency _NotaMinima; // the chosen recovery's pass mark (points)
    int _LiberadaRec = 0; // 1 when the opened student may receive the recovery

    QLabel* LblPercentual = nullptr;
    QLabel* Label11 = nullptr;
    TEdit* DBEditNOTAREGRA = nullptr;
    QLabel* LblPontos1OP = nullptr;
    TEdit* EditPONTOS1 = nullptr;
    TComboBox* ComboCONCEITO1 = nullptr;
    QLabel* LblPontos2OP = nullptr;
    TEdit* EditPONTOS2 = nullptr;
    TComboBox* ComboCONCEITO2 = nullptr;
    QPushButton* BotaoConfirmar = nullptr;
    QPushButton* BotaoExcluir = nullptr;
    QPushButton* BotaoCancelar = nullptr;
    QPushButton* BotaoConteudo = nullptr;

    QAction* ActBuscar = nullptr;
    QAction* ActConfirmar = nullptr;
    QAction* ActExcluir = nullptr;
    QAction* ActCancelar = nullptr;
    QAction* ActSair = nullptr;

protected:
    void FormShow() override;

private:
    void criaControles();
    Oportunidade oportunidade() const;
    bool pelaProva() const;
    QWidget* caixaDoValor() const;
    void escondeRecuperacoes();
    void Mostra_AulasDadasRecuperacao();
    void limpaAluno();
    void abreDesde(int recNo);
    bool abreAluno(int recNo);
    void fimDaPassagem();
    bool valorDigitado();
    bool gravaRecuperacao();

    void ActBuscarExecute();
    void ActConfirmarExecute();
    void ActExcluirExecute();
    void ActCancelarExecute();
    void ActSairExecute();

    bool final2_ = false;            // FECHAMENTO_FINAL2
    RegrasDeRecuperacao regras_;     // ARREDONDAR15, ARREDONDAR
    bool regraRecuperacao_ = false;  // REGRARECUPERACAO: the recovery comes from an exam
    Currency percapr_;               // PERCAPR
    std::optional<Currency> maximo_; // the chosen recovery's maximum
};

} // namespace cadernal

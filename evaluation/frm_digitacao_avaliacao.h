#pragma once

#include "classroom/guarded_dialog.h"
#include "common/currency.h"
#include "common/date_time.h"
#include "evaluation/entry_roll.h"
#include "grading/concept_rules.h"
#include "server/server_action.h"

#include <array>
#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;

namespace cadernal {

class ClassHeader;
class MarksList;
class TComboBox;
class TDM;
class TEdit;
struct ClassContext;

// "Digitação de Avaliação": the teacher defines one evaluation of the bimester (its kind, its value
// or concept, whether it is an extra) with F2 and then types each student's mark in roll-number
// order: the mark and Enter confirm it (one action) and the next student comes; F5 clears a mark,
// F6 skips the student. Each stored mark shows at once in the list of the class's marks. After
// the last student the evaluation is closed on the distributed record when every student still in
// the class has a closed marks record. The rules live in entry_rules, entry_roll and entry_writer.
class TFrmDigitacaoAvaliacao : public GuardedDialog {
public:
    TFrmDigitacaoAvaliacao(TDM& dm, QWidget* owner);

    Currency aFatorTurma;                    // the subject's grade factor, set by the caller
    std::string aBIMESTRE;                   // the bimester code, set by the caller
    std::optional<DateTime> aDataCalendario; // the diary date of the bimester

    ClassHeader* Cabecalho = nullptr;
    TComboBox* ComboBIMESTRE = nullptr; // "1ª Avaliação" to "8ª Avaliação"
    TEdit* EditPONTOST = nullptr;       // points (or concept) of the bimester
    TEdit* EditPONTOSD = nullptr;       // distributed
    TEdit* EditPONTOSAD = nullptr;      // value (or concept) of the evaluation
    TEdit* EditNOMECLATURA = nullptr;   // its kind, four letters
    QCheckBox* BoxSomar = nullptr;      // an extra
    QLabel* LblEXTRASN = nullptr;       // "SIM" / "NÃO"
    QPushButton* BotaoBuscar = nullptr;
    QWidget* PainelDigitacao = nullptr;
    TEdit* EditCHAMADA = nullptr;
    TEdit* EditNOMEALUNO = nullptr;
    std::array<TEdit*, 8> EditPONTOS{}; // EditPONTOS1 to EditPONTOS8
    QLabel* LabelObs = nullptr;         // the student's movement and its date
    MarksList* GradeNotas = nullptr;    // the class's marks of the evaluation
    QLabel* LblSituacao = nullptr;      // status line: what was stored, waiting on the server

    QAction* ActBuscar = nullptr;
    QAction* ActConfirmar = nullptr;
    QAction* ActExcluir = nullptr;
    QAction* ActCancelar = nullptr;
    QAction* ActSair = nullptr;

protected:
    void FormShow() override;
    bool isEditing() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaAcoes();
    void criaControles();
    QWidget* criaDefinicao();
    QWidget* criaPainelDigitacao();
    ClassContext contexto() const;
    int avaliacao() const; // n, 1 to 8; 0 when none is chosen
    bool emPontos() const { return poncon_ == "P"; }
    TEdit* caixaDaNota() const;
    std::string campoDaNota() const; // PONTOSn or PONTOCn
    std::string textoDaNota(const Value& nota) const;
    void avisa(const std::string& text);
    void mostraPontos();
    void carregaAvaliacao();
    bool checaValor();
    void limpaAluno();
    void propoe();
    void saiChamada();
    void avanca();
    void fimDaPassagem();
    void editaRegistro();
    bool ultimo() const;
    void mostraLista();
    // Sends what the marks and distributed records hold; false after a failure, told.
    bool grava(bool fechaDistribuicao);

    void ActBuscarExecute();
    void ActConfirmarExecute();
    void ActExcluirExecute();
    void ActCancelarExecute();
    void ActSairExecute();

    TDM& dm_;
    std::string poncon_;                     // the subject's note type
    bool lancaSemSomar_ = false;             // the school enters extras (LANCASEMSOMAR 1)
    int digitoAvaliacao_ = 1;                // decimals of a typed mark
    std::optional<Currency> paraDistribuir_; // the points box as a value
    std::string valorDaAvaliacao_;           // the evaluation's value as stored: a mark's maximum
    TabelaDeConceitos conceitos_;
    FilaDaDigitacao fila_; // the students of the pass
    size_t pos_ = 0;       // the student in turn
    bool aluno_ = false;   // a student is prepared and waits for the mark
    ServerAction::Delivery entrega_ = ServerAction::Delivery::Stored; // how the last save ended
};

} // namespace cadernal

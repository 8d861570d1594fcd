#pragma once

#include "common/currency.h"
#include "grades/grade_entry_form.h"

#include <set>
#include <string>

class QAction;
class QPushButton;

namespace cadernal {

class TDM;
class TEdit;

// "Digitação de Notas": the grades and absences of one bimester of the class and subject the
// stub shows, typed student by student from the keyboard: F2 starts the bimester, Enter on a call
// number opens its student, the value and Enter confirm (one action each) and open the next
// student; the last one's action carries the bimester's delivery stamp when every student still
// in the class has a grade of it. The rules live in grade_entry_rules and grade_entry_writer.
class TFrmNotasDigitacao : public GradeEntryForm {
public:
    TFrmNotasDigitacao(TDM& dm, QWidget* owner);

    QPushButton* BotaoConfirmar = nullptr;
    QPushButton* BotaoCancelar = nullptr;
    QPushButton* BotaoExcluir = nullptr;
    QPushButton* BotaoConteudo = nullptr;

    QAction* ActBuscar = nullptr;
    QAction* ActConfirmar = nullptr;
    QAction* ActCancelar = nullptr;
    QAction* ActExcluir = nullptr;
    QAction* ActSair = nullptr;

protected:
    void FormShow() override;

private:
    void criaControles();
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
    bool gravaNota(bool entrega);

    void ActBuscarExecute();
    void ActConfirmarExecute();
    void ActCancelarExecute();
    void ActExcluirExecute();
    void ActSairExecute();

    int digitoAvaliacao_ = 1; // DIGITOAVALIACAO: decimals of a typed grade
    Currency maximo_;         // the bimester's maximum points
    int aulasDadas_ = 0;      // lessons given in the bimester, the absences' limit
};

} // namespace cadernal

/*
 * Builds and runs the parts the grade and recovery entry screens share. A screen calls
 * criaControles first, adds its own widgets to cabecalho_ and painel_, then calls montaTela once
 * to lay everything out. mostraMateria reads the subject's grade type and absence mode into
 * poncon_ and digitaFalta_, which the screens branch on. grava runs each server save and sets
 * pendente_ on failure. A success or descartaPendente clears it, and isEditing reports it.
 */
#include "grades/grade_entry_form.h"

#include "classroom/action_helpers.h"
#include "classroom/busy_indicator.h"
#include "grades/grade_sheet_builder.h"
#include "server/tdm.h"
#include "ui/dialogs.h"
#include "ui/form_routines.h"
#include "ui/named_controls.h"
#include "ui/std_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cadernal {

GradeEntryForm::GradeEntryForm(TDM& dm, const QString& title, QWidget* owner)
    : GuardedDialog(owner), dm_(dm), titulo_(title) {
    // titulo_ keeps the same title for every warning, question and error dialog the screens raise.
    setWindowTitle(title);
}

void GradeEntryForm::criaControles(QAction* buscar) {
    DBText1 = NamedLabel("DBText1", this);
    DBText2 = NamedLabel("DBText2", this);
    DBText3 = NamedLabel("DBText3", this);
    DBText4 = NamedLabel("DBText4", this);
    DBText5 = NamedLabel("DBText5", this);
    ComboBIMESTRE = NamedCombo("ComboBIMESTRE", this);
    LblPontos = NamedLabel("LblPontos", this, "Pontos:");
    EditNOTA = NamedEdit("EditNOTA", this, true);
    EditAULASPREVISTAS = NamedEdit("EditAULASPREVISTAS", this, true);
    EditAULASDADAS = NamedEdit("EditAULASDADAS", this);
    BotaoAcessar = MakeButton(buscar, "BotaoAcessar", this);
    // The header grid has no parent until montaTela adds it to the form's main layout.
    cabecalho_ = new QGridLayout;
    cabecalho_->addWidget(new QLabel("Turma:", this), 0, 0);
    cabecalho_->addWidget(DBText1, 0, 1);
    cabecalho_->addWidget(DBText2, 0, 2);
    cabecalho_->addWidget(new QLabel("Série:", this), 0, 3);
    cabecalho_->addWidget(DBText3, 0, 4);
    cabecalho_->addWidget(new QLabel("Curso:", this), 1, 0);
    cabecalho_->addWidget(DBText4, 1, 1, 1, 2);
    cabecalho_->addWidget(new QLabel("Matéria:", this), 1, 3);
    cabecalho_->addWidget(DBText5, 1, 4);
    cabecalho_->addWidget(new QLabel("Bimestre:", this), 2, 0);
    cabecalho_->addWidget(ComboBIMESTRE, 2, 1, 1, 2);
    cabecalho_->addWidget(LblPontos, 2, 3);
    cabecalho_->addWidget(EditNOTA, 2, 4);
    cabecalho_->addWidget(new QLabel("Aulas Prev.:", this), 3, 0);
    cabecalho_->addWidget(EditAULASPREVISTAS, 3, 1);
    cabecalho_->addWidget(new QLabel("Aulas Dadas:", this), 3, 2);
    cabecalho_->addWidget(EditAULASDADAS, 3, 3);
    cabecalho_->addWidget(BotaoAcessar, 3, 4);

    PainelDigitacao = new QWidget(this);
    PainelDigitacao->setObjectName("PainelDigitacao");
    QWidget* p = PainelDigitacao;
    EditCHAMADA = NamedEdit("EditCHAMADA", p);
    // Call numbers are limited to two characters.
    EditCHAMADA->setMaxLength(2);
    EditNOMEALUNO = NamedEdit("EditNOMEALUNO", p, true);
    LabelObs = NamedLabel("LabelObs", p);
    EditPONTOS = NamedEdit("EditPONTOS", p);
    ComboCONCEITO = NamedCombo("ComboCONCEITO", p);
    DbEditFALTAS = NamedEdit("DbEditFALTAS", p);
    DBEditFALTAS1 = NamedEdit("DBEditFALTAS1", p);
    // The panel grid is parented to PainelDigitacao, so enabling or disabling the panel covers
    // every control placed in it.
    painel_ = new QGridLayout(p);
    painel_->addWidget(new QLabel("Chamada:", p), 0, 0);
    painel_->addWidget(EditCHAMADA, 0, 1);
    painel_->addWidget(new QLabel("Nome do Aluno(a):", p), 0, 2);
    painel_->addWidget(EditNOMEALUNO, 0, 3, 1, 3);
    painel_->addWidget(new QLabel("Obs.:", p), 1, 2);
    painel_->addWidget(LabelObs, 1, 3);
    painel_->addWidget(new QLabel("Ponto:", p), 2, 0);
    painel_->addWidget(EditPONTOS, 2, 1);
    // The points edit and concept combo share a cell, and so do the two absence boxes below.
    // mostraMateria shows one of each pair.
    painel_->addWidget(ComboCONCEITO, 2, 1);
    painel_->addWidget(new QLabel("Faltas:", p), 2, 2);
    painel_->addWidget(DbEditFALTAS, 2, 3);
    painel_->addWidget(DBEditFALTAS1, 2, 3);
    LblSituacao = NamedLabel("LblSituacao", this);
}

// cabecalho_, PainelDigitacao and LblSituacao must already exist, so this follows criaControles
// and the screen's additions.
void GradeEntryForm::montaTela(std::initializer_list<QPushButton*> botoes) {
    auto* linhaDeBotoes = new QHBoxLayout;
    for (QPushButton* b : botoes)
        linhaDeBotoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho_);
    layout->addWidget(PainelDigitacao);
    layout->addWidget(LblSituacao);
    layout->addLayout(linhaDeBotoes);
    ColoreFormulario(this);
}

ClassContext GradeEntryForm::contexto() const {
    // The context is rebuilt on each call from the current login and selection.
    return ClassContext{Login(), Selecao()};
}

void GradeEntryForm::avisa(const std::string& text) {
    Dialogs::instance().warning(titulo_, Q(text));
}

bool GradeEntryForm::mostraMateria(const ClassContext& ctx) {
    // When the subject is not found, poncon_ and digitaFalta_ keep their earlier values, but the
    // visibility below is still applied from them.
    const bool achou = LocalizaMateriaDoCanhoto(dm_, ctx);
    if (achou) {
        const DataSet& m = dm_.Cds_MateriaProfessor;
        poncon_ = m.FieldByName("PONCON").asString();
        digitaFalta_ = m.FieldByName("DIGFALTAGRA").asInteger() == 1;
        DBText1->setText(QString::number(ctx.selection.idTurma));
        DBText2->setText(Q(m.FieldByName("SALA").asString()));
        DBText3->setText(Q(m.FieldByName("SERIE").asString()));
        DBText4->setText(Q(m.FieldByName("CURSO").asString()));
        DBText5->setText(Q(m.FieldByName("MATERIA").asString()));
    }
    EditPONTOS->setVisible(poncon_ == "P");
    ComboCONCEITO->setVisible(poncon_ == "C");
    DbEditFALTAS->setVisible(digitaFalta_);
    DBEditFALTAS1->setVisible(!digitaFalta_);
    return achou;
}

void GradeEntryForm::preencheBimestres(const std::vector<std::string>& itens) {
    // Signals are blocked so filling does not fire the screen's period-change handler. Index -1
    // then leaves no period chosen.
    ComboBIMESTRE->blockSignals(true);
    ComboBIMESTRE->clear();
    for (const std::string& item : itens)
        ComboBIMESTRE->addItem(Q(item));
    ComboBIMESTRE->setCurrentIndex(-1);
    ComboBIMESTRE->blockSignals(false);
}

void GradeEntryForm::preencheConceitos(std::initializer_list<TComboBox*> combos) {
    DataSet& c = dm_.Cds_Conceitos;
    for (TComboBox* combo : combos) {
        combo->clear();
        // An inactive concepts dataset leaves every combo empty. Each combo walks the dataset from
        // first, so the cursor ends at eof.
        if (!c.active())
            continue;
        for (c.first(); !c.eof(); c.next())
            combo->addItem(Q(c.FieldByName("LETCON").asString() + " - " + c.FieldByName("DESCON").asString()),
                           Q(c.FieldByName("LETCON").asString()));
    }
}

bool GradeEntryForm::grava(const std::function<void()>& save, const QString& espera) {
    try {
        // The busy indicator lives only inside the try, so it ends before the error dialog
        // appears.
        BusyIndicator indicador(LblSituacao, espera);
        save();
    } catch (const std::exception& e) {
        pendente_ = true;
        Dialogs::instance().error(titulo_, QString::fromUtf8(e.what()));
        return false;
    }
    pendente_ = false;
    return true;
}

// pendente_ is cleared only after the fetch returns, so a fetch that throws leaves the save
// pending.
void GradeEntryForm::descartaPendente(bool comFaltas) {
    const ClassContext ctx = contexto();
    const LoginContext& l = ctx.login;
    const ClassSelection& s = ctx.selection;
    dm_.fetchTogether([&] {
        dm_.Cds_Dados_Notas(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria);
        if (comFaltas)
            dm_.Cds_Dados_NotaFaltas(l.idEmpresa, l.idExercicio, s.idTurma);
    });
    pendente_ = false;
}

std::string GradeEntryForm::alunoNoPainel() const {
    // Both parts are trimmed; with an empty panel, the result is a single space.
    return EditCHAMADA->text().trimmed().toStdString() + " " + EditNOMEALUNO->text().trimmed().toStdString();
}

bool GradeEntryForm::isEditing() const {
    return pendente_;
}

} // namespace cadernal

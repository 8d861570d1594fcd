/*
 * Drives keyboard grade entry for one bimester as a walk over the sheet in Cds_DigitacaoNota. F2
 * checks and saves the lessons given, enables the typing panel and puts the first student to type
 * in the boxes. Enter on a call number opens that student's records, and F3 checks the value and
 * absences, posts them and saves them before moving on. The row in linha_ ties the walk together,
 * aberto_ marks an opened student, and while pendente_ is set, opening another student is refused
 * and F3 resends the failed save. The last save of the walk carries the delivery stamp when every
 * active student has a grade.
 */
#include "grades/frm_notas_digitacao.h"

#include "classroom/action_helpers.h"
#include "classroom/busy_indicator.h"
#include "common/numbers.h"
#include "grades/grade_entry_rules.h"
#include "grades/grade_entry_writer.h"
#include "grades/grade_sheet_builder.h"
#include "grades/stub_summary.h"
#include "grades/student_records.h"
#include "server/tdm.h"
#include "ui/dialogs.h"
#include "ui/named_controls.h"
#include "ui/std_text.h"

#include <QAction>
#include <QPushButton>

namespace cadernal {

namespace {

// Every control's text passes through here, so blanks around typed values never reach the checks
// or the lookups.
std::string S(const QString& text) {
    return text.trimmed().toStdString();
}

} // namespace

TFrmNotasDigitacao::TFrmNotasDigitacao(TDM& dm, QWidget* owner)
    : GradeEntryForm(dm, "Digitação de Notas", owner) {
    setObjectName("TFrmNotasDigitacao");
    using T = TFrmNotasDigitacao;
    // Each action is bound to its function key, so the buttons made later from these actions share
    // both the shortcut and the handler.
    ActBuscar = MakeAction(this, "ActBuscar", "F2-&Buscar", Qt::Key_F2, &T::ActBuscarExecute);
    ActConfirmar = MakeAction(this, "ActConfirmar", "F3-&Confirmar", Qt::Key_F3, &T::ActConfirmarExecute);
    ActCancelar = MakeAction(this, "ActCancelar", "F4-C&ancelar", Qt::Key_F4, &T::ActCancelarExecute);
    ActExcluir = MakeAction(this, "ActExcluir", "F5 - &Excluir", Qt::Key_F5, &T::ActExcluirExecute);
    ActSair = MakeAction(this, "ActSair", "F10-&Sair", Qt::Key_F10, &T::ActSairExecute);
    criaControles();
}

void TFrmNotasDigitacao::criaControles() {
    GradeEntryForm::criaControles(ActBuscar);
    // Picking a bimester refreshes the maximum or concept and the lesson counts shown; clearing
    // the box from fimDaPassagem fires this as well.
    connect(ComboBIMESTRE, &QComboBox::currentIndexChanged, this, [this] { Mostra_AulasDadas(); });
    OnEnter(ComboBIMESTRE, [this] { EditAULASDADAS->setFocus(); });
    OnEnter(EditAULASDADAS, [this] { ActBuscar->trigger(); });
    // Opening a student runs guarded under the window title, so an error from the server is shown
    // instead of leaving the handler.
    OnEnter(EditCHAMADA, [this] { RunGuarded(titulo_, [this] { abreAluno(); }); });
    for (TEdit* e : {EditPONTOS, DbEditFALTAS, DBEditFALTAS1})
        OnEnter(e, [this] { ActConfirmar->trigger(); });
    OnEnter(ComboCONCEITO, [this] { ActConfirmar->trigger(); });
    BotaoConfirmar = MakeButton(ActConfirmar, "BotaoConfirmar", this);
    BotaoCancelar = MakeButton(ActCancelar, "BotaoCancelar", this);
    BotaoExcluir = MakeButton(ActExcluir, "BotaoExcluir", this);
    BotaoConteudo = MakeButton(ActSair, "BotaoConteudo", this);
    montaTela({BotaoConfirmar, BotaoCancelar, BotaoExcluir, BotaoConteudo});
}

// digitaFalta_ chooses which of the two absence boxes holds the count; the same flag picks where
// ActConfirmarExecute writes and posts the absences.
TEdit* TFrmNotasDigitacao::caixaDeFaltas() const {
    return digitaFalta_ ? DbEditFALTAS : DBEditFALTAS1;
}

// The box that takes focus after a student opens: points for "P", the concept list for "C", and
// otherwise the absences, when only absences are typed.
QWidget* TFrmNotasDigitacao::caixaDoValor() const {
    if (poncon_ == "P")
        return EditPONTOS;
    if (poncon_ == "C")
        return ComboCONCEITO;
    return caixaDeFaltas();
}

void TFrmNotasDigitacao::FormShow() {
    const ClassContext ctx = contexto();
    mostraMateria(ctx);
    const DataSet& config = dm_.Cds_Configuracao;
    // Without an active, non-empty configuration, grades keep one decimal place.
    digitoAvaliacao_ =
        config.active() && !config.isEmpty() ? config.FieldByName("DIGITOAVALIACAO").asInteger() : 1;
    // The panel stays off until F2 has saved the lessons given for a bimester.
    PainelDigitacao->setEnabled(false);
    preencheBimestres(ListaBimestresDaDigitacao(ctx.selection.quantBim));
    preencheConceitos({ComboCONCEITO});
    limpaAluno();
    ComboBIMESTRE->setFocus();
}

void TFrmNotasDigitacao::Mostra_AulasDadas() {
    const int n = NumeroDoBimestre(S(ComboBIMESTRE->currentText()));
    EditNOTA->clear();
    // A box that names no bimester leaves the maximum cleared and the other fields as they were.
    if (n == 0)
        return;
    const ClassContext ctx = contexto();
    const std::string b = std::to_string(n);
    DataSet& aulas = dm_.Cds_Aulas;
    LblPontos->setText(poncon_ == "C" ? "Conceitos:" : "Pontos:");
    LblPontos->setEnabled(poncon_ == "P" || poncon_ == "C");
    const BimestreDaDigitacao bimestre = LeBimestreDaDigitacao(dm_, ctx, b, digitaFalta_);
    if (poncon_ == "P" && bimestre.maximo) {
        maximo_ = *bimestre.maximo;
        EditNOTA->setText(Q(TextoDoMaximo(maximo_)));
    } else if (poncon_ == "C") {
        EditNOTA->setText(Q(bimestre.conceito));
    }
    // The lesson counts are read by the bimester's column suffix, e.g. AULASDADAS2 for bimester 2,
    // and only when the lessons row is found.
    if (LocalizaLinhaDeAulas(dm_, ctx, digitaFalta_)) {
        EditAULASPREVISTAS->setText(Q(aulas.FieldByName("AULASPREVISTAS" + b).text()));
        EditAULASDADAS->setText(Q(aulas.FieldByName("AULASDADAS" + b).text()));
    }
}

void TFrmNotasDigitacao::limpaAluno() {
    for (TEdit* e : {EditCHAMADA, EditNOMEALUNO, EditPONTOS, DbEditFALTAS, DBEditFALTAS1})
        e->clear();
    ComboCONCEITO->setCurrentIndex(-1);
    LabelObs->clear();
}

void TFrmNotasDigitacao::ActBuscarExecute() {
    const int n = NumeroDoBimestre(S(ComboBIMESTRE->currentText()));
    const std::string aulasTexto = S(EditAULASDADAS->text());
    const bool graduada = poncon_ == "P" || poncon_ == "C";
    // For a graded subject the maximum or concept box must be filled, and otherwise it must be
    // empty; e.g. "P" with an empty maximum gives true == true and stops here.
    if (n == 0 || aulasTexto.empty() || S(EditNOTA->text()).empty() == graduada)
        return;
    const std::optional<Currency> aulas = NumeroDigitado(aulasTexto);
    // The count is whole only when its units divide by 10000: "30" gives 300000 units and 30
    // lessons, while "30,5" leaves a remainder of 5000 and is refused.
    if (!aulas || aulas->units() % 10000 != 0) {
        avisa("Atenção, Aulas Dadas deve ser um número inteiro !!!...");
        EditAULASDADAS->setFocus();
        return;
    }
    const ClassContext ctx = contexto();
    _Bimestre = std::to_string(n);
    if (LeBimestreDaDigitacao(dm_, ctx, _Bimestre, digitaFalta_).travado) {
        avisa(AvisoNotas::NotaFechada);
        ComboBIMESTRE->setFocus();
        return;
    }
    aulasDadas_ = static_cast<int>(aulas->units() / 10000);
    {
        // The indicator lives only in this block, so the status line is freed as soon as the write
        // returns.
        BusyIndicator espera(LblSituacao, "Gravando as aulas dadas, aguarde...");
        GravaAulasnaDigitacaoNotas(dm_, ctx, _Bimestre, aulasDadas_);
    }
    PainelDigitacao->setEnabled(true);
    limpaAluno();
    // A sheet with no student to type ends the walk at once.
    if (!chamadaDesde(1)) {
        fimDaPassagem();
        return;
    }
    EditCHAMADA->setFocus();
}

// Only places the call number and name in the boxes; the student's records open later, from
// abreAluno or proximo.
bool TFrmNotasDigitacao::chamadaDesde(int recNo) {
    DataSet& folha = dm_.Cds_DigitacaoNota;
    if (!folha.active())
        return false;
    for (int r = recNo; r <= folha.recordCount(); ++r) {
        folha.setRecNo(r);
        // A vacant call number and a student who left the class have nothing to type.
        if (ForaDaDigitacao(folha.FieldByName("ID_ALUNO").value(), folha.FieldByName("MOVIMENTO").asString()))
            continue;
        linha_ = r;
        EditCHAMADA->setText(Q(folha.FieldByName("CHAMADA").asString()));
        EditNOMEALUNO->setText(Q(folha.FieldByName("NOME").asString()));
        return true;
    }
    return false;
}

// Reads later rows through valueAt, so the sheet's cursor stays where it is; true when no typeable
// student follows linha_.
bool TFrmNotasDigitacao::ultimo() const {
    DataSet& folha = dm_.Cds_DigitacaoNota;
    for (int r = linha_ + 1; r <= folha.recordCount(); ++r)
        if (!ForaDaDigitacao(folha.valueAt(r, folha.FieldByName("ID_ALUNO")),
                             folha.valueAt(r, folha.FieldByName("MOVIMENTO")).asString()))
            return false;
    return true;
}

void TFrmNotasDigitacao::abreAluno() {
    // While a failed save waits, another student cannot be opened, which keeps the typed record in
    // place for F3 or F4.
    if (!PainelDigitacao->isEnabled() || pendente_)
        return;
    const std::string chamada = S(EditCHAMADA->text());
    DataSet& folha = dm_.Cds_DigitacaoNota;
    if (chamada.empty() || !folha.locate("CHAMADA", {Value(chamada)})) {
        avisa(ChamadaNaoEncontrada(chamada));
        EditCHAMADA->setFocus();
        return;
    }
    const int r = folha.recNo();
    if (ForaDaDigitacao(folha.FieldByName("ID_ALUNO").value(), folha.FieldByName("MOVIMENTO").asString())) {
        // Skipped: the next student to type.
        limpaAluno();
        // Typing the call number of a skipped student moves to the next student who can be typed.
        if (!chamadaDesde(r + 1))
            fimDaPassagem();
        return;
    }
    linha_ = r;
    Mostra_DigitacaodaNota();
}

void TFrmNotasDigitacao::Mostra_DigitacaodaNota() {
    const ClassContext ctx = contexto();
    DataSet& folha = dm_.Cds_DigitacaoNota;
    // The cursor is put back on linha_ because locate or the walk may have left it on another row.
    folha.setRecNo(linha_);
    const int32_t aluno = folha.FieldByName("ID_ALUNO").asInteger();
    const std::string chamada = folha.FieldByName("CHAMADA").asString();
    EditCHAMADA->setText(Q(chamada));
    EditNOMEALUNO->setText(Q(folha.FieldByName("NOME").asString()));
    LabelObs->setText(Q(folha.FieldByName("MOVIMENTO").asString()));
    // The returned count becomes the absence shown, in whichever box digitaFalta_ selects.
    const int contadas = AbreRegistrosDoAluno(dm_, ctx, _Bimestre, aluno, chamada, poncon_, digitaFalta_);
    const DataSet& notas = dm_.Cds_Notas;
    caixaDeFaltas()->setText(QString::number(contadas));
    const Field& pontos = notas.FieldByName("PONTOS");
    EditPONTOS->setText(pontos.isNull() ? QString()
                                        : Q(pontos.asCurrency().text(digitoAvaliacao_ == 2 ? 2 : 1)));
    ComboCONCEITO->setCurrentIndex(ComboCONCEITO->findData(Q(notas.FieldByName("PONTOC").asString())));
    aberto_ = true;
    caixaDoValor()->setFocus();
    if (poncon_ == "P")
        EditPONTOS->selectAll();
}

std::set<int32_t> TFrmNotasDigitacao::ativos() const {
    std::set<int32_t> ativos;
    DataSet& folha = dm_.Cds_DigitacaoNota;
    DataSet& e = dm_.Cds_EnturmacaoAluno;
    for (int r = 1; r <= folha.recordCount(); ++r) {
        const Value aluno = folha.valueAt(r, folha.FieldByName("ID_ALUNO"));
        if (ForaDaDigitacao(aluno, folha.valueAt(r, folha.FieldByName("MOVIMENTO")).asString()))
            continue;
        // A student counts only when found in the enrolment with DESATIVADO equal to 0; an
        // inactive enrolment set gives an empty set.
        if (e.active() && e.locate("ID_ALUNOS", {aluno}) && e.FieldByName("DESATIVADO").asInteger() == 0)
            ativos.insert(aluno.asInteger());
    }
    return ativos;
}

bool TFrmNotasDigitacao::gravaNota(bool entrega) {
    return grava([&] { GravaNotaDoAluno(dm_, contexto(), _Bimestre, entrega); });
}

void TFrmNotasDigitacao::ActConfirmarExecute() {
    if (!PainelDigitacao->isEnabled())
        return;
    if (pendente_) {
        // A save that failed: what was typed is sent again.
        if (gravaNota(ultimo() && TodosComNota(ativos(), dm_.Cds_Notas, _Bimestre)))
            proximo();
        return;
    }
    if (!aberto_)
        return;
    PontosChecados p;
    if (poncon_ == "P") {
        p = ChecaPontos(S(EditPONTOS->text()), maximo_, digitoAvaliacao_);
        if (!p.aviso.empty()) {
            avisa(p.aviso);
            EditPONTOS->clear();
            EditPONTOS->setFocus();
            return;
        }
    }
    // The absences are checked against aulasDadas_, the number saved by F2.
    const FaltasChecadas f = ChecaFaltas(S(caixaDeFaltas()->text()), aulasDadas_);
    if (!f.aviso.empty()) {
        avisa(f.aviso);
        caixaDeFaltas()->clear();
        caixaDeFaltas()->setFocus();
        return;
    }
    if (!Dialogs::instance().question(titulo_, AvisoNotas::Confirma)) {
        caixaDoValor()->setFocus();
        return;
    }
    DataSet& notas = dm_.Cds_Notas;
    if (poncon_ == "P")
        notas.FieldByName("PONTOS").setValue(p.pontos ? Value(*p.pontos) : Value());
    else if (poncon_ == "C")
        notas.FieldByName("PONTOC").setAsString(S(ComboCONCEITO->currentData().toString()));
    if (digitaFalta_)
        notas.FieldByName("FALTAS").setAsInteger(f.faltas);
    else
        dm_.Cds_NotaFaltas.FieldByName("FALTAS").setAsInteger(f.faltas);
    // The record is posted before the save runs, so a failed save still has the typed values in
    // it.
    notas.post();
    if (!digitaFalta_)
        dm_.Cds_NotaFaltas.post();
    // The flag is cleared before the save, so a failed save is retried through pendente_ and not
    // as a new confirmation.
    aberto_ = false;
    // Only the last typeable student's save carries the stamp, and only when every active student
    // has a grade for the bimester.
    const bool entrega = ultimo() && TodosComNota(ativos(), notas, _Bimestre);
    if (!gravaNota(entrega)) {
        caixaDoValor()->setFocus(); // the value stays in its box and in the record, for F3 again
        return;
    }
    LblSituacao->setText(Q("Nota gravada: " + alunoNoPainel()));
    proximo();
}

void TFrmNotasDigitacao::proximo() {
    limpaAluno();
    if (!chamadaDesde(linha_ + 1)) {
        fimDaPassagem();
        return;
    }
    Mostra_DigitacaodaNota();
}

void TFrmNotasDigitacao::fimDaPassagem() {
    limpaAluno();
    PainelDigitacao->setEnabled(false);
    // Clearing the bimester also fires its change handler, and F2 is needed again before typing.
    ComboBIMESTRE->setCurrentIndex(-1);
    ComboBIMESTRE->setFocus();
}

void TFrmNotasDigitacao::ActCancelarExecute() {
    DataSet& notas = dm_.Cds_Notas;
    DataSet& faltas = dm_.Cds_NotaFaltas;
    if (pendente_) {
        // A waiting save is thrown away here rather than cancelled on the datasets.
        descartaPendente(true);
    } else {
        if (notas.state() == DataSetState::Edit || notas.state() == DataSetState::Insert)
            notas.cancel();
        if (faltas.state() == DataSetState::Edit || faltas.state() == DataSetState::Insert)
            faltas.cancel();
    }
    aberto_ = false;
    EditCHAMADA->setFocus();
}

void TFrmNotasDigitacao::ActExcluirExecute() {
    if (!PainelDigitacao->isEnabled())
        return;
    if (!aberto_) {
        avisa(AvisoNotas::SemAluno);
        return;
    }
    if (!Dialogs::instance().question(titulo_, AvisoNotas::ExcluiNota))
        return;
    aberto_ = false;
    // The flag passed is the opposite of digitaFalta_, the same choice that decides whether
    // Cds_NotaFaltas is written separately.
    if (!grava([&] { ExcluiNotaDoAluno(dm_, !digitaFalta_); }, "Excluindo no servidor, aguarde..."))
        return;
    LblSituacao->setText(Q("Nota excluída: " + alunoNoPainel()));
    EditCHAMADA->setFocus();
}

void TFrmNotasDigitacao::ActSairExecute() {
    // With a save waiting, the records are left as they are when the window closes.
    if (!pendente_) {
        for (DataSet* ds : {&dm_.Cds_Notas, &dm_.Cds_NotaFaltas})
            if (ds->state() == DataSetState::Edit || ds->state() == DataSetState::Insert)
                ds->cancel();
        aberto_ = false;
    }
    leave();
}

} // namespace cadernal

/*
 * Lets a teacher type recovery marks for one class and subject, one student at a time. FormShow
 * loads the year's settings and fills the period chooser with recovery items. Choosing an item
 * shows its maximum, pass mark and lessons. F2 then sets _Bimestre and _Recuperacao, shows only
 * that opportunity's boxes and enables the panel. Enter on a call number walks the sheet from that
 * row and opens the first student who may receive the recovery. F3 checks the value, posts it,
 * saves it and opens the next eligible student. The open record (aberto_, linha_) and a failed
 * save (pendente_) are shared across the actions.
 */
#include "grades/frm_notas_digitacao_rec.h"

#include "classroom/action_helpers.h"
#include "common/numbers.h"
#include "grades/grade_entry_rules.h"
#include "grades/grade_entry_writer.h"
#include "grades/grade_sheet_builder.h"
#include "grades/recovery_rules.h"
#include "grades/stub_summary.h"
#include "grading/pass_mark_rules.h"
#include "server/tdm.h"
#include "ui/dialogs.h"
#include "ui/named_controls.h"
#include "ui/std_text.h"

#include <QAction>
#include <QGridLayout>
#include <QPushButton>
#include <cctype>

namespace cadernal {

namespace {

// Every box's text goes through this trim before it is checked, so a box holding only spaces
// counts as empty.
std::string S(const QString& text) {
    return text.trimmed().toStdString();
}

// A null field gives nullopt, so an untyped grade stays apart from a typed zero.
std::optional<Currency> Nota(const DataSet& notas, const char* campo) {
    const Field& f = notas.FieldByName(campo);
    return f.isNull() ? std::nullopt : std::optional<Currency>(f.asCurrency());
}

// A missing grade gives empty text rather than "0".
QString TextoDaNota(const std::optional<Currency>& nota) {
    return nota ? Q(nota->text(1)) : QString();
}

} // namespace

// The actions must exist before criaControles runs, because the buttons and Enter handlers it
// builds trigger them.
TFrmNotasDigitacaoRec::TFrmNotasDigitacaoRec(TDM& dm, QWidget* owner)
    : GradeEntryForm(dm, "Digitação de Recuperação", owner) {
    setObjectName("TFrmNotasDigitacaoRec");
    using T = TFrmNotasDigitacaoRec;
    // The base's criaControles builds BotaoAcessar from ActBuscar, so F2 is created first.
    ActBuscar = MakeAction(this, "ActBuscar", "F2-&Buscar", Qt::Key_F2, &T::ActBuscarExecute);
    ActConfirmar = MakeAction(this, "ActConfirmar", "F3-&Confirmar", Qt::Key_F3, &T::ActConfirmarExecute);
    ActExcluir = MakeAction(this, "ActExcluir", "F5-&Excluir", Qt::Key_F5, &T::ActExcluirExecute);
    ActCancelar = MakeAction(this, "ActCancelar", "F6-C&ancelar", Qt::Key_F6, &T::ActCancelarExecute);
    ActSair = MakeAction(this, "ActSair", "F10-&Sair", Qt::Key_F10, &T::ActSairExecute);
    criaControles();
}

void TFrmNotasDigitacaoRec::criaControles() {
    GradeEntryForm::criaControles(ActBuscar);
    // preencheBimestres blocks signals while filling, so this refresh runs only for a real change,
    // including fimDaPassagem resetting the index to -1.
    connect(ComboBIMESTRE, &QComboBox::currentIndexChanged, this, [this] { Mostra_AulasDadasRecuperacao(); });
    // Enter on the period chooser starts the entry as F2 would.
    OnEnter(ComboBIMESTRE, [this] { ActBuscar->trigger(); });
    EditAULASDADAS->setReadOnly(true);
    LblPercentual = NamedLabel("LblPercentual", this);
    LblPercentual->setStyleSheet("color: red;");
    // Sits beside the maximum in the header and shows the chosen recovery's pass mark.
    cabecalho_->addWidget(LblPercentual, 2, 5);
    OnEnter(EditCHAMADA, [this] {
        RunGuarded(titulo_, [this] {
            DataSet& folha = dm_.Cds_DigitacaoNota;
            const std::string chamada = S(EditCHAMADA->text());
            // The empty check comes first, so an empty call number warns instead of searching.
            if (chamada.empty() || !folha.locate("CHAMADA", {Value(chamada)})) {
                avisa("Atenção, Chamada [[ " + chamada + " ]] não encontrada !!!...");
                return;
            }
            // The walk starts at the found row, so a student who may not receive the recovery is
            // passed over for the next one.
            abreDesde(folha.recNo());
        });
    });
    // The grade and absences are shown, not typed here.
    for (TEdit* e : {EditPONTOS, DbEditFALTAS, DBEditFALTAS1})
        e->setReadOnly(true);
    // The period's grade and absences are shown for reference only; the recovery boxes below take
    // the typing.
    for (QWidget* w : std::initializer_list<QWidget*>{EditPONTOS, ComboCONCEITO, DbEditFALTAS, DBEditFALTAS1})
        w->setEnabled(false);
    // Each points edit shares its grid cell with the concept combo of the same opportunity;
    // ActBuscarExecute shows only the one that fits the grade type.
    QWidget* p = PainelDigitacao;
    Label11 = NamedLabel("Label11", p, "Nota:");
    DBEditNOTAREGRA = NamedEdit("DBEditNOTAREGRA", p);
    LblPontos1OP = NamedLabel("LblPontos1OP", p, "1ª Op.:");
    EditPONTOS1 = NamedEdit("EditPONTOS1", p);
    ComboCONCEITO1 = NamedCombo("ComboCONCEITO1", p);
    LblPontos2OP = NamedLabel("LblPontos2OP", p, "2ª Op.:");
    EditPONTOS2 = NamedEdit("EditPONTOS2", p);
    ComboCONCEITO2 = NamedCombo("ComboCONCEITO2", p);
    // Enter in any recovery value box confirms, so a student can be typed without the mouse.
    for (TEdit* e : {DBEditNOTAREGRA, EditPONTOS1, EditPONTOS2})
        OnEnter(e, [this] { ActConfirmar->trigger(); });
    for (TComboBox* c : {ComboCONCEITO1, ComboCONCEITO2})
        OnEnter(c, [this] { ActConfirmar->trigger(); });
    painel_->addWidget(Label11, 3, 0);
    painel_->addWidget(DBEditNOTAREGRA, 3, 1);
    painel_->addWidget(LblPontos1OP, 3, 2);
    painel_->addWidget(EditPONTOS1, 3, 3);
    painel_->addWidget(ComboCONCEITO1, 3, 3);
    painel_->addWidget(LblPontos2OP, 3, 4);
    painel_->addWidget(EditPONTOS2, 3, 5);
    painel_->addWidget(ComboCONCEITO2, 3, 5);
    BotaoConfirmar = MakeButton(ActConfirmar, "BotaoConfirmar", this);
    BotaoExcluir = MakeButton(ActExcluir, "BotaoExcluir", this);
    BotaoCancelar = MakeButton(ActCancelar, "BotaoCancelar", this);
    // This button is bound to ActSair, despite its name.
    BotaoConteudo = MakeButton(ActSair, "BotaoConteudo", this);
    montaTela({BotaoConfirmar, BotaoExcluir, BotaoCancelar, BotaoConteudo});
}

Oportunidade TFrmNotasDigitacaoRec::oportunidade() const {
    // Any value other than 2 is treated as the first opportunity.
    return _Recuperacao == 2 ? Oportunidade::Segunda : Oportunidade::Primeira;
}

bool TFrmNotasDigitacaoRec::pelaProva() const {
    // The exam rule applies only to the first opportunity; the second is always typed directly.
    return regraRecuperacao_ && _Recuperacao == 1;
}

// Concept subjects get a combo. Points subjects get an edit: NOTAREGRA under the exam rule, else
// the opportunity's points box. valorDigitado casts the result to TEdit only after excluding "C".
QWidget* TFrmNotasDigitacaoRec::caixaDoValor() const {
    if (poncon_ == "C")
        return _Recuperacao == 2 ? ComboCONCEITO2 : ComboCONCEITO1;
    if (_Recuperacao == 2)
        return EditPONTOS2;
    return pelaProva() ? DBEditNOTAREGRA : EditPONTOS1;
}

// Everything is hidden first so ActBuscarExecute can show just the controls of the chosen kind.
void TFrmNotasDigitacaoRec::escondeRecuperacoes() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label11, DBEditNOTAREGRA, LblPontos1OP, EditPONTOS1, ComboCONCEITO1,
                                         LblPontos2OP, EditPONTOS2, ComboCONCEITO2})
        w->hide();
}

void TFrmNotasDigitacaoRec::FormShow() {
    escondeRecuperacoes();
    // The panel stays disabled until F2 starts an entry.
    PainelDigitacao->setEnabled(false);
    const ClassContext ctx = contexto();
    const LoginContext& l = ctx.login;
    dm_.fetchTogether([&] {
        dm_.Cds_Dados_Conceitos(l.idEmpresa, l.idExercicio);
        dm_.Cds_Dados_ConfiguracaodoAno(l.idEmpresa, l.idExercicio);
    });
    const DataSet& config = dm_.Cds_Configuracao;
    // With no configuration row, the pass percentage and rounding rules keep their defaults.
    if (!config.isEmpty()) {
        percapr_ = config.FieldByName("PERCAPR").asCurrency();
        regraRecuperacao_ = config.FieldByName("REGRARECUPERACAO").asInteger() == 1;
        regras_.arredondar15 = config.FieldByName("ARREDONDAR15").asInteger() == 1;
        regras_.limitaNaNotaMinima = config.FieldByName("ARREDONDAR").asInteger() == 1;
    }
    // When the subject is not found, f stays default-constructed and final2_ keeps its earlier
    // value.
    FechamentosDaMateria f;
    if (mostraMateria(ctx)) {
        const DataSet& m = dm_.Cds_MateriaProfessor;
        f = {m.FieldByName("QUANTBIM").asInteger(), m.FieldByName("FECHAMENTO_BIMESTRAL").asInteger() == 1,
             m.FieldByName("FECHAMENTO_SEMESTRAL").asInteger() == 1,
             m.FieldByName("FECHAMENTO_FINAL1").asInteger() == 1,
             m.FieldByName("FECHAMENTO_FINAL2").asInteger() == 1};
        final2_ = f.final2;
    }
    // ListaRecuperacoes builds the chooser's items from the subject's closing flags.
    preencheBimestres(ListaRecuperacoes(f));
    preencheConceitos({ComboCONCEITO, ComboCONCEITO1, ComboCONCEITO2});
    limpaAluno();
    ComboBIMESTRE->setFocus();
}

void TFrmNotasDigitacaoRec::Mostra_AulasDadasRecuperacao() {
    // The header is cleared first, so a period without a lessons row leaves the maximum empty and
    // F2 refuses to start.
    EditNOTA->clear();
    LblPercentual->clear();
    maximo_.reset();
    // When no item is chosen (index -1), this gives nullopt and the method stops after clearing.
    const auto escolha = RecuperacaoDoItem(S(ComboBIMESTRE->currentText()));
    const ClassContext ctx = contexto();
    const ClassSelection& s = ctx.selection;
    DataSet& aulas = dm_.Cds_Aulas;
    if (!escolha || !aulas.active() ||
        !aulas.locate("ID_TURMA;ID_MATERIA", {Value(s.idTurma), Value(s.idMateria)}))
        return;
    LblPontos->setText(poncon_ == "C" ? "Conceitos:" : "Pontos:");
    // Subjects that are neither points nor concepts (attendance only) get a disabled label.
    LblPontos->setEnabled(poncon_ == "P" || poncon_ == "C");
    if (poncon_ == "P") {
        // A bimester without points adds nothing to a semester's or the year's maximum.
        std::array<std::optional<Currency>, 4> maximos;
        for (int n = 1; n <= 4; ++n)
            maximos[n - 1] = aulas.FieldByName("PONTOS" + std::to_string(n)).asCurrency();
        // MaximoDoPeriodo combines PONTOS1..PONTOS4 for the period code. When it gives nothing,
        // the maximum box stays empty.
        maximo_ = MaximoDoPeriodo(escolha->codigo, maximos);
        if (maximo_) {
            EditNOTA->setText(Q(TextoDoMaximo(*maximo_)));
            // The pass mark comes from the maximum and the year's PERCAPR. valorDigitado and
            // abreAluno both depend on it.
            _NotaMinima = NotaMinima(*maximo_, percapr_);
            LblPercentual->setText(Q(FloatToStr(_NotaMinima.toDouble())));
        }
    } else if (poncon_ == "C") {
        // A one-digit code is a bimester and reads its own PONTOC column; any other code reads
        // PONTOC1. For example, "3" reads PONTOC3 and "O" reads PONTOC1.
        const bool bimestre =
            escolha->codigo.size() == 1 && std::isdigit(static_cast<unsigned char>(escolha->codigo[0]));
        EditNOTA->setText(
            Q(aulas.FieldByName("PONTOC" + (bimestre ? escolha->codigo : std::string("1"))).asString()));
    }
    // Lessons planned and given are read from the row LocalizaLinhaDeAulas finds; null columns
    // become nullopt before AulasDoPeriodo combines them for the period.
    if (LocalizaLinhaDeAulas(dm_, ctx, digitaFalta_)) {
        std::array<std::optional<int>, 4> previstas, dadas;
        for (int n = 1; n <= 4; ++n) {
            const Field& p = aulas.FieldByName("AULASPREVISTAS" + std::to_string(n));
            const Field& d = aulas.FieldByName("AULASDADAS" + std::to_string(n));
            previstas[n - 1] = p.isNull() ? std::nullopt : std::optional<int>(p.asInteger());
            dadas[n - 1] = d.isNull() ? std::nullopt : std::optional<int>(d.asInteger());
        }
        const auto p = AulasDoPeriodo(escolha->codigo, previstas);
        const auto d = AulasDoPeriodo(escolha->codigo, dadas);
        EditAULASPREVISTAS->setText(p ? QString::number(*p) : QString());
        // An empty "lessons given" box makes F2 refuse to start.
        EditAULASDADAS->setText(d ? QString::number(*d) : QString());
    }
}

void TFrmNotasDigitacaoRec::limpaAluno() {
    for (TEdit* e : {EditCHAMADA, EditNOMEALUNO, EditPONTOS, DbEditFALTAS, DBEditFALTAS1, DBEditNOTAREGRA,
                     EditPONTOS1, EditPONTOS2})
        e->clear();
    for (TComboBox* c : {ComboCONCEITO, ComboCONCEITO1, ComboCONCEITO2})
        c->setCurrentIndex(-1);
    LabelObs->clear();
}

void TFrmNotasDigitacaoRec::ActBuscarExecute() {
    const auto escolha = RecuperacaoDoItem(S(ComboBIMESTRE->currentText()));
    const bool graduada = poncon_ == "P" || poncon_ == "C";
    // The maximum must be filled exactly when the subject is graded. An attendance-only subject
    // with an empty maximum passes this check and gets the warning below. For points, EditNOTA is
    // filled only when maximo_ has a value, so later dereferences of maximo_ hold.
    if (!escolha || S(EditAULASDADAS->text()).empty() || S(EditNOTA->text()).empty() == graduada)
        return;
    if (!graduada) {
        avisa("Atenção, Matéria somente de frequência não tem recuperação !!!...");
        return;
    }
    _Bimestre = escolha->codigo;
    // Only the second opportunity sets 2; bimester, semester and first final opportunity all use
    // 1.
    _Recuperacao = escolha->oportunidade == Oportunidade::Segunda ? 2 : 1;
    // Only codes '1' to '4' have a TRAVADO column; a locked bimester sends focus back to the
    // chooser.
    if (_Bimestre[0] >= '1' && _Bimestre[0] <= '4' && LocalizaMateriaDoCanhoto(dm_, contexto()) &&
        dm_.Cds_MateriaProfessor.FieldByName("TRAVADO" + _Bimestre).asInteger() == 1) {
        avisa(AvisoNotas::NotaFechada);
        ComboBIMESTRE->setFocus();
        return;
    }
    escondeRecuperacoes();
    LblPontos1OP->show();
    if (poncon_ == "P") {
        EditPONTOS1->show();
        // Under the exam rule, EditPONTOS1 only shows the computed recovery, and the value goes
        // into NOTAREGRA.
        EditPONTOS1->setEnabled(_Recuperacao == 1 && !regraRecuperacao_);
        Label11->setVisible(regraRecuperacao_);
        DBEditNOTAREGRA->setVisible(regraRecuperacao_);
        DBEditNOTAREGRA->setEnabled(_Recuperacao == 1);
    } else {
        ComboCONCEITO1->show();
        ComboCONCEITO1->setEnabled(_Recuperacao == 1);
    }
    // The second opportunity's controls appear only for code "O" when the subject closes with
    // FECHAMENTO_FINAL2.
    if (_Bimestre == "O" && final2_) {
        LblPontos2OP->show();
        (poncon_ == "P" ? static_cast<QWidget*>(EditPONTOS2) : ComboCONCEITO2)->show();
        // Both boxes get their enabled state, though only the one matching the grade type is
        // shown.
        EditPONTOS2->setEnabled(_Recuperacao == 2);
        ComboCONCEITO2->setEnabled(_Recuperacao == 2);
    }
    PainelDigitacao->setEnabled(true);
    limpaAluno();
    DataSet& folha = dm_.Cds_DigitacaoNota;
    // The first row's call number is prefilled, so Enter on it starts the walk from the top of the
    // sheet.
    if (folha.active() && !folha.isEmpty()) {
        folha.first();
        EditCHAMADA->setText(Q(folha.FieldByName("CHAMADA").asString()));
    }
    EditCHAMADA->setFocus();
}

void TFrmNotasDigitacaoRec::abreDesde(int recNo) {
    // While a failed save is pending, nothing new opens until F3 resends it or F6 drops it.
    if (!PainelDigitacao->isEnabled() || pendente_)
        return;
    DataSet& folha = dm_.Cds_DigitacaoNota;
    // Rows are 1-based and the walk includes the last row; it stops at the first student opened.
    for (int r = recNo; r <= folha.recordCount(); ++r) {
        if (abreAluno(r))
            return;
        if (!PainelDigitacao->isEnabled())
            return; // a student without a closing ended the entry
    }
    // Reaching the end of the sheet without opening anyone ends the pass.
    fimDaPassagem();
}

bool TFrmNotasDigitacaoRec::abreAluno(int recNo) {
    const ClassContext ctx = contexto();
    DataSet& folha = dm_.Cds_DigitacaoNota;
    folha.setRecNo(recNo);
    // Rows with no student id, or whose MOVIMENTO marks a student who left, are skipped.
    if (ForaDaDigitacao(folha.FieldByName("ID_ALUNO").value(), folha.FieldByName("MOVIMENTO").asString()))
        return false;
    const int32_t aluno = folha.FieldByName("ID_ALUNO").asInteger();
    const std::string chamada = folha.FieldByName("CHAMADA").asString();
    DataSet& notas = dm_.Cds_Notas;
    // A record left in edit by the previous student is cancelled before locate moves the cursor.
    if (notas.state() == DataSetState::Edit)
        notas.cancel();
    if (!notas.locate("ID_TURMA;ID_ALUNO;ID_MATERIA;CHAMADA;BIMESTRE",
                      {Value(ctx.selection.idTurma), Value(aluno), Value(ctx.selection.idMateria),
                       Value(chamada), Value(_Bimestre)})) {
        // A student with no grade record for this period ends the whole pass, not just this row.
        avisa(AvisoRecuperacao::SemFechamento);
        fimDaPassagem();
        return false;
    }
    _LiberadaRec = 1;
    // Concept subjects are always allowed. Points subjects go through RecuperacaoLiberada with the
    // period grade and first recovery against the pass mark for this opportunity.
    if (poncon_ == "P" && !RecuperacaoLiberada(NotaDoPeriodo{Nota(notas, "PONTOS"), Nota(notas, "PONTREC")},
                                               oportunidade(), _NotaMinima))
        _LiberadaRec = 0;
    if (_LiberadaRec == 0)
        return false;
    // linha_ lets confirm and delete continue from the next row.
    linha_ = recNo;
    // The record stays in edit until confirm or delete posts it, cancel drops it, or the next
    // student opens.
    notas.edit();
    limpaAluno();
    EditCHAMADA->setText(Q(chamada));
    EditNOMEALUNO->setText(Q(folha.FieldByName("NOME").asString()));
    LabelObs->setText(Q(folha.FieldByName("MOVIMENTO").asString()));
    EditPONTOS->setText(TextoDaNota(Nota(notas, "PONTOS")));
    // findData matches the stored letter; an unknown letter gives -1 and no choice is shown.
    ComboCONCEITO->setCurrentIndex(ComboCONCEITO->findData(Q(notas.FieldByName("PONTOC").asString())));
    (digitaFalta_ ? DbEditFALTAS : DBEditFALTAS1)->setText(Q(notas.FieldByName("FALTAS").text()));
    DBEditNOTAREGRA->setText(TextoDaNota(Nota(notas, "NOTAREGRA")));
    EditPONTOS1->setText(TextoDaNota(Nota(notas, "PONTREC")));
    EditPONTOS2->setText(TextoDaNota(Nota(notas, "PONTREC1")));
    ComboCONCEITO1->setCurrentIndex(ComboCONCEITO1->findData(Q(notas.FieldByName("PONRECC").asString())));
    ComboCONCEITO2->setCurrentIndex(ComboCONCEITO2->findData(Q(notas.FieldByName("PONRECC1").asString())));
    // aberto_ is what lets F3 and F5 act on this record.
    aberto_ = true;
    caixaDoValor()->setFocus();
    return true;
}

void TFrmNotasDigitacaoRec::fimDaPassagem() {
    limpaAluno();
    aberto_ = false;
    PainelDigitacao->setEnabled(false);
    ComboBIMESTRE->setCurrentIndex(-1);
    ComboBIMESTRE->setFocus();
}

// The typed value into the opened record; false (the teacher told) when it is refused.
bool TFrmNotasDigitacaoRec::valorDigitado() {
    DataSet& notas = dm_.Cds_Notas;
    // Stores the chosen combo's letter without checks; with no choice, an empty string is stored.
    if (poncon_ == "C") {
        TComboBox* c = _Recuperacao == 2 ? ComboCONCEITO2 : ComboCONCEITO1;
        notas.FieldByName(_Recuperacao == 2 ? "PONRECC1" : "PONRECC")
            .setAsString(S(c->currentData().toString()));
        return true;
    }
    TEdit* caixa = static_cast<TEdit*>(caixaDoValor());
    // Text that is not a number is refused, and the box is cleared for retyping.
    const std::optional<Currency> valor = NumeroDigitado(S(caixa->text()));
    if (!valor) {
        avisa(AvisoNotas::NaoNumero);
        caixa->clear();
        caixa->setFocus();
        return false;
    }
    // The maximum's text is only used in the refusal message.
    const std::string maximo = S(EditNOTA->text());
    if (pelaProva()) {
        // From the exam value, period grade and maximum, the rule gives both the exam note and the
        // recovery. The recovery is shown in EditPONTOS1, since that box is not typed here.
        const auto r = RecuperacaoDaProva(*valor, Nota(notas, "PONTOS"), *maximo_, regras_.arredondar15);
        if (!r) {
            avisa(NotaMaiorQue(maximo));
            caixa->clear();
            caixa->setFocus();
            return false;
        }
        notas.FieldByName("NOTAREGRA").setAsCurrency(r->notaRegra);
        notas.FieldByName("PONTREC").setAsCurrency(r->recuperacao);
        EditPONTOS1->setText(TextoDaNota(r->recuperacao));
        return true;
    }
    // The result is written back to the box, so the teacher sees the value as it will be stored
    // after rounding or limiting.
    const auto r = RecuperacaoDigitada(*valor, oportunidade(), *maximo_, _NotaMinima, regras_);
    if (!r) {
        avisa(NotaMaiorQue(maximo));
        caixa->clear();
        caixa->setFocus();
        return false;
    }
    notas.FieldByName(_Recuperacao == 2 ? "PONTREC1" : "PONTREC").setAsCurrency(*r);
    caixa->setText(TextoDaNota(*r));
    return true;
}

bool TFrmNotasDigitacaoRec::gravaRecuperacao() {
    // A failed save leaves pendente_ true; the record is already posted at that point.
    return grava([&] { GravaNotaDoAluno(dm_, contexto(), _Bimestre, false); });
}

void TFrmNotasDigitacaoRec::ActConfirmarExecute() {
    if (!PainelDigitacao->isEnabled())
        return;
    // A pending save is sent again as it stands, without rereading the boxes, and the walk then
    // goes on from the next row.
    if (pendente_) {
        if (gravaRecuperacao())
            abreDesde(linha_ + 1);
        return;
    }
    // A refused value keeps the student open for retyping.
    if (!aberto_ || !valorDigitado())
        return;
    // Declining keeps the record in edit and returns to the value box.
    if (!Dialogs::instance().question(titulo_, "Confirma os dados ? ")) {
        caixaDoValor()->setFocus();
        return;
    }
    DataSet& notas = dm_.Cds_Notas;
    notas.FieldByName("STATUS").setAsInteger(0);
    notas.post();
    // Cleared right after post because the record is no longer in edit. If the save then fails,
    // pendente_ blocks abreDesde until F3 resends.
    aberto_ = false;
    if (!gravaRecuperacao()) {
        caixaDoValor()->setFocus();
        return;
    }
    // The status line names the student just stored, before the next one replaces the panel.
    LblSituacao->setText(Q("Recuperação gravada: " + alunoNoPainel()));
    abreDesde(linha_ + 1);
}

void TFrmNotasDigitacaoRec::ActExcluirExecute() {
    if (!PainelDigitacao->isEnabled() || !aberto_)
        return; // no student opened: no record to touch
    if (!Dialogs::instance().question(titulo_, AvisoRecuperacao::ExcluiRecuperacao))
        return;
    // Only the opened student's recovery of the kind chosen.
    DataSet& notas = dm_.Cds_Notas;
    // Only the field of the chosen opportunity and grade type is cleared. Under the exam rule, the
    // first opportunity also clears NOTAREGRA.
    if (poncon_ == "C") {
        notas.FieldByName(_Recuperacao == 2 ? "PONRECC1" : "PONRECC").clear();
    } else if (_Recuperacao == 2) {
        notas.FieldByName("PONTREC1").clear();
    } else {
        notas.FieldByName("PONTREC").clear();
        if (regraRecuperacao_)
            notas.FieldByName("NOTAREGRA").clear();
    }
    notas.post();
    aberto_ = false;
    // A failed save stays pending, as in confirm, and F3 resends it.
    if (!gravaRecuperacao())
        return;
    LblSituacao->setText(Q("Recuperação excluída: " + alunoNoPainel()));
    abreDesde(linha_ + 1);
}

void TFrmNotasDigitacaoRec::ActCancelarExecute() {
    if (!Dialogs::instance().question(titulo_, AvisoRecuperacao::Cancelamento))
        return;
    DataSet& notas = dm_.Cds_Notas;
    // A pending save is dropped by reloading the grade records from the server, which discards the
    // unsent change.
    if (pendente_) {
        descartaPendente(false);
    } else if (notas.state() == DataSetState::Edit) {
        notas.cancel();
    }
    // The panel stays enabled, so another call number can be typed at once.
    aberto_ = false;
    limpaAluno();
    EditCHAMADA->setFocus();
}

void TFrmNotasDigitacaoRec::ActSairExecute() {
    // With a pending save, the posted record and aberto_ are left as they are, and isEditing keeps
    // reporting the pending state.
    if (!pendente_ && dm_.Cds_Notas.state() == DataSetState::Edit)
        dm_.Cds_Notas.cancel();
    if (!pendente_)
        aberto_ = false;
    leave();
}

} // namespace cadernal

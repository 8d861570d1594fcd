#include "grades/frm_notas_digitacao_rec.h"

#include "classroom/action_helpers.h"
#include "classroom/busy_indicator.h"
#include "common/numbers.h"
#include "grades/grade_entry_rules.h"
#include "grades/grade_entry_writer.h"
#include "grades/grade_sheet_builder.h"
#include "grades/recovery_rules.h"
#include "grades/stub_summary.h"
#include "grading/pass_mark_rules.h"
#include "ui/dialogs.h"
#include "ui/form_routines.h"
#include "ui/input_controls.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cctype>

#include "server/login_context.h"
#include "server/tdm.h"

namespace cadernal {

namespace {

const QString kTitulo = "Digitação de Recuperação";

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string S(const QString& text) {
    return text.trimmed().toStdString();
}

TEdit* Caixa(const char* name, QWidget* parent, bool somenteLeitura = false) {
    auto* edit = new TEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(somenteLeitura);
    return edit;
}

QLabel* Rotulo(const char* name, QWidget* parent, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

TComboBox* Combo(const char* name, QWidget* parent) {
    auto* combo = new TComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

// Enter in the control runs `f` instead of moving on.
template <class Control> void NoEnter(Control* control, std::function<void()> f) {
    control->setKeyHandler([f = std::move(f)](QKeyEvent* key) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            key->accept();
            f();
        }
    });
}

std::optional<Currency> Nota(const DataSet& notas, const char* campo) {
    const Field& f = notas.FieldByName(campo);
    return f.isNull() ? std::nullopt : std::optional<Currency>(f.asCurrency());
}

QString TextoDaNota(const std::optional<Currency>& nota) {
    return nota ? Q(nota->text(1)) : QString();
}

} // namespace

TFrmNotasDigitacaoRec::TFrmNotasDigitacaoRec(TDM& dm, QWidget* owner) : GuardedDialog(owner), dm_(dm) {
    setObjectName("TFrmNotasDigitacaoRec");
    setWindowTitle(kTitulo);
    auto acao = [this](const char* name, const QString& caption, Qt::Key key,
                       void (TFrmNotasDigitacaoRec::*f)()) {
        return MakeAction(this, name, caption, key, [this, f] { (this->*f)(); });
    };
    using T = TFrmNotasDigitacaoRec;
    ActBuscar = acao("ActBuscar", "F2-&Buscar", Qt::Key_F2, &T::ActBuscarExecute);
    ActConfirmar = acao("ActConfirmar", "F3-&Confirmar", Qt::Key_F3, &T::ActConfirmarExecute);
    ActExcluir = acao("ActExcluir", "F5-&Excluir", Qt::Key_F5, &T::ActExcluirExecute);
    ActCancelar = acao("ActCancelar", "F6-C&ancelar", Qt::Key_F6, &T::ActCancelarExecute);
    ActSair = acao("ActSair", "F10-&Sair", Qt::Key_F10, &T::ActSairExecute);
    criaControles();
    ColoreFormulario(this);
}

void TFrmNotasDigitacaoRec::criaControles() {
    DBText1 = Rotulo("DBText1", this);
    DBText2 = Rotulo("DBText2", this);
    DBText3 = Rotulo("DBText3", this);
    DBText4 = Rotulo("DBText4", this);
    DBText5 = Rotulo("DBText5", this);
    ComboBIMESTRE = Combo("ComboBIMESTRE", this);
    connect(ComboBIMESTRE, &QComboBox::currentIndexChanged, this, [this] { Mostra_AulasDadasRecuperacao(); });
    NoEnter(ComboBIMESTRE, [this] { ActBuscar->trigger(); });
    LblPercentual = Rotulo("LblPercentual", this);
    LblPercentual->setStyleSheet("color: red;");
    LblPontos = Rotulo("LblPontos", this, "Pontos:");
    EditNOTA = Caixa("EditNOTA", this, true);
    EditAULASPREVISTAS = Caixa("EditAULASPREVISTAS", this, true);
    EditAULASDADAS = Caixa("EditAULASDADAS", this, true);
    BotaoAcessar = MakeButton(ActBuscar, "BotaoAcessar", this);

    PainelDigitacao = new QWidget(this);
    PainelDigitacao->setObjectName("PainelDigitacao");
    QWidget* p = PainelDigitacao;
    EditCHAMADA = Caixa("EditCHAMADA", p);
    EditCHAMADA->setMaxLength(2);
    NoEnter(EditCHAMADA, [this] {
        RunGuarded(kTitulo, [this] {
            DataSet& folha = dm_.Cds_DigitacaoNota;
            const std::string chamada = S(EditCHAMADA->text());
            if (chamada.empty() || !folha.locate("CHAMADA", {Value(chamada)})) {
                avisa("Atenção, Chamada [[ " + chamada + " ]] não encontrada !!!...");
                return;
            }
            abreDesde(folha.recNo());
        });
    });
    EditNOMEALUNO = Caixa("EditNOMEALUNO", p, true);
    LabelObs = Rotulo("LabelObs", p);
    EditPONTOS = Caixa("EditPONTOS", p, true);
    ComboCONCEITO = Combo("ComboCONCEITO", p);
    DbEditFALTAS = Caixa("DbEditFALTAS", p, true);
    DBEditFALTAS1 = Caixa("DBEditFALTAS1", p, true);
    for (QWidget* w : std::initializer_list<QWidget*>{EditPONTOS, ComboCONCEITO, DbEditFALTAS, DBEditFALTAS1})
        w->setEnabled(false);
    Label11 = Rotulo("Label11", p, "Nota:");
    DBEditNOTAREGRA = Caixa("DBEditNOTAREGRA", p);
    LblPontos1OP = Rotulo("LblPontos1OP", p, "1ª Op.:");
    EditPONTOS1 = Caixa("EditPONTOS1", p);
    ComboCONCEITO1 = Combo("ComboCONCEITO1", p);
    LblPontos2OP = Rotulo("LblPontos2OP", p, "2ª Op.:");
    EditPONTOS2 = Caixa("EditPONTOS2", p);
    ComboCONCEITO2 = Combo("ComboCONCEITO2", p);
    for (TEdit* e : {DBEditNOTAREGRA, EditPONTOS1, EditPONTOS2})
        NoEnter(e, [this] { ActConfirmar->trigger(); });
    for (TComboBox* c : {ComboCONCEITO1, ComboCONCEITO2})
        NoEnter(c, [this] { ActConfirmar->trigger(); });
    auto* g = new QGridLayout(p);
    g->addWidget(new QLabel("Chamada:", p), 0, 0);
    g->addWidget(EditCHAMADA, 0, 1);
    g->addWidget(new QLabel("Nome do Aluno(a):", p), 0, 2);
    g->addWidget(EditNOMEALUNO, 0, 3, 1, 3);
    g->addWidget(new QLabel("Obs.:", p), 1, 2);
    g->addWidget(LabelObs, 1, 3);
    g->addWidget(new QLabel("Ponto:", p), 2, 0);
    g->addWidget(EditPONTOS, 2, 1);
    g->addWidget(ComboCONCEITO, 2, 1);
    g->addWidget(new QLabel("Faltas:", p), 2, 2);
    g->addWidget(DbEditFALTAS, 2, 3);
    g->addWidget(DBEditFALTAS1, 2, 3);
    g->addWidget(Label11, 3, 0);
    g->addWidget(DBEditNOTAREGRA, 3, 1);
    g->addWidget(LblPontos1OP, 3, 2);
    g->addWidget(EditPONTOS1, 3, 3);
    g->addWidget(ComboCONCEITO1, 3, 3);
    g->addWidget(LblPontos2OP, 3, 4);
    g->addWidget(EditPONTOS2, 3, 5);
    g->addWidget(ComboCONCEITO2, 3, 5);

    BotaoConfirmar = MakeButton(ActConfirmar, "BotaoConfirmar", this);
    BotaoExcluir = MakeButton(ActExcluir, "BotaoExcluir", this);
    BotaoCancelar = MakeButton(ActCancelar, "BotaoCancelar", this);
    BotaoConteudo = MakeButton(ActSair, "BotaoConteudo", this);
    LblSituacao = Rotulo("LblSituacao", this);
    auto* cabecalho = new QGridLayout;
    cabecalho->addWidget(new QLabel("Turma:", this), 0, 0);
    cabecalho->addWidget(DBText1, 0, 1);
    cabecalho->addWidget(DBText2, 0, 2);
    cabecalho->addWidget(new QLabel("Série:", this), 0, 3);
    cabecalho->addWidget(DBText3, 0, 4);
    cabecalho->addWidget(new QLabel("Curso:", this), 1, 0);
    cabecalho->addWidget(DBText4, 1, 1, 1, 2);
    cabecalho->addWidget(new QLabel("Matéria:", this), 1, 3);
    cabecalho->addWidget(DBText5, 1, 4);
    cabecalho->addWidget(new QLabel("Bimestre:", this), 2, 0);
    cabecalho->addWidget(ComboBIMESTRE, 2, 1, 1, 2);
    cabecalho->addWidget(LblPercentual, 2, 3);
    cabecalho->addWidget(LblPontos, 3, 0);
    cabecalho->addWidget(EditNOTA, 3, 1);
    cabecalho->addWidget(new QLabel("Aulas Prev.:", this), 3, 2);
    cabecalho->addWidget(EditAULASPREVISTAS, 3, 3);
    cabecalho->addWidget(new QLabel("Aulas Dadas:", this), 3, 4);
    cabecalho->addWidget(EditAULASDADAS, 3, 5);
    cabecalho->addWidget(BotaoAcessar, 3, 6);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BotaoConfirmar, BotaoExcluir, BotaoCancelar, BotaoConteudo})
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho);
    layout->addWidget(PainelDigitacao);
    layout->addWidget(LblSituacao);
    layout->addLayout(botoes);
}

ClassContext TFrmNotasDigitacaoRec::contexto() const {
    return ClassContext{Login(), Selecao()};
}

void TFrmNotasDigitacaoRec::avisa(const std::string& text) {
    Dialogs::instance().warning(kTitulo, Q(text));
}

Oportunidade TFrmNotasDigitacaoRec::oportunidade() const {
    return _Recuperacao == 2 ? Oportunidade::Segunda : Oportunidade::Primeira;
}

bool TFrmNotasDigitacaoRec::pelaProva() const {
    return regraRecuperacao_ && _Recuperacao == 1;
}

QWidget* TFrmNotasDigitacaoRec::caixaDoValor() const {
    if (poncon_ == "C")
        return _Recuperacao == 2 ? ComboCONCEITO2 : ComboCONCEITO1;
    if (_Recuperacao == 2)
        return EditPONTOS2;
    return pelaProva() ? DBEditNOTAREGRA : EditPONTOS1;
}

void TFrmNotasDigitacaoRec::escondeRecuperacoes() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label11, DBEditNOTAREGRA, LblPontos1OP, EditPONTOS1, ComboCONCEITO1,
                                         LblPontos2OP, EditPONTOS2, ComboCONCEITO2})
        w->hide();
}

void TFrmNotasDigitacaoRec::FormShow() {
    escondeRecuperacoes();
    PainelDigitacao->setEnabled(false);
    const ClassContext ctx = contexto();
    const LoginContext& l = ctx.login;
    dm_.fetchTogether([&] {
        dm_.Cds_Dados_Conceitos(l.idEmpresa, l.idExercicio);
        dm_.Cds_Dados_ConfiguracaodoAno(l.idEmpresa, l.idExercicio);
    });
    const DataSet& config = dm_.Cds_Configuracao;
    if (!config.isEmpty()) {
        percapr_ = config.FieldByName("PERCAPR").asCurrency();
        regraRecuperacao_ = config.FieldByName("REGRARECUPERACAO").asInteger() == 1;
        regras_.arredondar15 = config.FieldByName("ARREDONDAR15").asInteger() == 1;
        regras_.limitaNaNotaMinima = config.FieldByName("ARREDONDAR").asInteger() == 1;
    }
    FechamentosDaMateria f;
    if (LocalizaMateriaDoCanhoto(dm_, ctx)) {
        const DataSet& m = dm_.Cds_MateriaProfessor;
        poncon_ = m.FieldByName("PONCON").asString();
        digitaFalta_ = m.FieldByName("DIGFALTAGRA").asInteger() == 1;
        f = {m.FieldByName("QUANTBIM").asInteger(), m.FieldByName("FECHAMENTO_BIMESTRAL").asInteger() == 1,
             m.FieldByName("FECHAMENTO_SEMESTRAL").asInteger() == 1,
             m.FieldByName("FECHAMENTO_FINAL1").asInteger() == 1,
             m.FieldByName("FECHAMENTO_FINAL2").asInteger() == 1};
        final2_ = f.final2;
        DBText1->setText(QString::number(ctx.selection.idTurma));
        DBText2->setText(Q(m.FieldByName("SALA").asString()));
        DBText3->setText(Q(m.FieldByName("SERIE").asString()));
        DBText4->setText(Q(m.FieldByName("CURSO").asString()));
        DBText5->setText(Q(m.FieldByName("MATERIA").asString()));
    }
    ComboBIMESTRE->blockSignals(true);
    ComboBIMESTRE->clear();
    for (const std::string& item : ListaRecuperacoes(f))
        ComboBIMESTRE->addItem(Q(item));
    ComboBIMESTRE->setCurrentIndex(-1);
    ComboBIMESTRE->blockSignals(false);
    EditPONTOS->setVisible(poncon_ == "P");
    ComboCONCEITO->setVisible(poncon_ == "C");
    DbEditFALTAS->setVisible(digitaFalta_);
    DBEditFALTAS1->setVisible(!digitaFalta_);
    DataSet& c = dm_.Cds_Conceitos;
    for (TComboBox* combo : {ComboCONCEITO, ComboCONCEITO1, ComboCONCEITO2}) {
        combo->clear();
        for (c.first(); !c.eof(); c.next())
            combo->addItem(Q(c.FieldByName("LETCON").asString() + " - " + c.FieldByName("DESCON").asString()),
                           Q(c.FieldByName("LETCON").asString()));
    }
    limpaAluno();
    ComboBIMESTRE->setFocus();
}

bool TFrmNotasDigitacaoRec::isEditing() const {
    return pendente_;
}

void TFrmNotasDigitacaoRec::Mostra_AulasDadasRecuperacao() {
    EditNOTA->clear();
    LblPercentual->clear();
    maximo_.reset();
    const auto escolha = RecuperacaoDoItem(S(ComboBIMESTRE->currentText()));
    const ClassContext ctx = contexto();
    const ClassSelection& s = ctx.selection;
    DataSet& aulas = dm_.Cds_Aulas;
    if (!escolha || !aulas.active() ||
        !aulas.locate("ID_TURMA;ID_MATERIA", {Value(s.idTurma), Value(s.idMateria)}))
        return;
    LblPontos->setText(poncon_ == "C" ? "Conceitos:" : "Pontos:");
    LblPontos->setEnabled(poncon_ == "P" || poncon_ == "C");
    if (poncon_ == "P") {
        // A bimester without points adds nothing to a semester's or the year's maximum.
        std::array<std::optional<Currency>, 4> maximos;
        for (int n = 1; n <= 4; ++n)
            maximos[n - 1] = aulas.FieldByName("PONTOS" + std::to_string(n)).asCurrency();
        maximo_ = MaximoDoPeriodo(escolha->codigo, maximos);
        if (maximo_) {
            EditNOTA->setText(Q(TextoDoMaximo(*maximo_)));
            _NotaMinima = NotaMinima(*maximo_, percapr_);
            LblPercentual->setText(Q(FloatToStr(_NotaMinima.toDouble())));
        }
    } else if (poncon_ == "C") {
        const bool bimestre =
            escolha->codigo.size() == 1 && std::isdigit(static_cast<unsigned char>(escolha->codigo[0]));
        EditNOTA->setText(
            Q(aulas.FieldByName("PONTOC" + (bimestre ? escolha->codigo : std::string("1"))).asString()));
    }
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
    if (!escolha || S(EditAULASDADAS->text()).empty() || S(EditNOTA->text()).empty() == graduada)
        return;
    if (!graduada) {
        avisa("Atenção, Matéria somente de frequência não tem recuperação !!!...");
        return;
    }
    _Bimestre = escolha->codigo;
    _Recuperacao = escolha->oportunidade == Oportunidade::Segunda ? 2 : 1;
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
        EditPONTOS1->setEnabled(_Recuperacao == 1 && !regraRecuperacao_);
        Label11->setVisible(regraRecuperacao_);
        DBEditNOTAREGRA->setVisible(regraRecuperacao_);
        DBEditNOTAREGRA->setEnabled(_Recuperacao == 1);
    } else {
        ComboCONCEITO1->show();
        ComboCONCEITO1->setEnabled(_Recuperacao == 1);
    }
    if (_Bimestre == "O" && final2_) {
        LblPontos2OP->show();
        (poncon_ == "P" ? static_cast<QWidget*>(EditPONTOS2) : ComboCONCEITO2)->show();
        EditPONTOS2->setEnabled(_Recuperacao == 2);
        ComboCONCEITO2->setEnabled(_Recuperacao == 2);
    }
    PainelDigitacao->setEnabled(true);
    limpaAluno();
    DataSet& folha = dm_.Cds_DigitacaoNota;
    if (folha.active() && !folha.isEmpty()) {
        folha.first();
        EditCHAMADA->setText(Q(folha.FieldByName("CHAMADA").asString()));
    }
    EditCHAMADA->setFocus();
}

void TFrmNotasDigitacaoRec::abreDesde(int recNo) {
    if (!PainelDigitacao->isEnabled() || pendente_)
        return;
    DataSet& folha = dm_.Cds_DigitacaoNota;
    for (int r = recNo; r <= folha.recordCount(); ++r) {
        if (abreAluno(r))
            return;
        if (!PainelDigitacao->isEnabled())
            return; // a student without a closing ended the entry
    }
    fimDaPassagem();
}

bool TFrmNotasDigitacaoRec::abreAluno(int recNo) {
    const ClassContext ctx = contexto();
    DataSet& folha = dm_.Cds_DigitacaoNota;
    folha.setRecNo(recNo);
    if (folha.FieldByName("ID_ALUNO").isNull() || AlunoSaiu(folha.FieldByName("MOVIMENTO").asString()))
        return false;
    const int32_t aluno = folha.FieldByName("ID_ALUNO").asInteger();
    const std::string chamada = folha.FieldByName("CHAMADA").asString();
    DataSet& notas = dm_.Cds_Notas;
    if (notas.state() == DataSetState::Edit)
        notas.cancel();
    if (!notas.locate("ID_TURMA;ID_ALUNO;ID_MATERIA;CHAMADA;BIMESTRE",
                      {Value(ctx.selection.idTurma), Value(aluno), Value(ctx.selection.idMateria),
                       Value(chamada), Value(_Bimestre)})) {
        avisa(AvisoRecuperacao::SemFechamento);
        fimDaPassagem();
        return false;
    }
    _LiberadaRec = 1;
    if (poncon_ == "P" && !RecuperacaoLiberada(NotaDoPeriodo{Nota(notas, "PONTOS"), Nota(notas, "PONTREC")},
                                               oportunidade(), _NotaMinima))
        _LiberadaRec = 0;
    if (_LiberadaRec == 0)
        return false;
    linha_ = recNo;
    notas.edit();
    limpaAluno();
    EditCHAMADA->setText(Q(chamada));
    EditNOMEALUNO->setText(Q(folha.FieldByName("NOME").asString()));
    LabelObs->setText(Q(folha.FieldByName("MOVIMENTO").asString()));
    EditPONTOS->setText(TextoDaNota(Nota(notas, "PONTOS")));
    ComboCONCEITO->setCurrentIndex(ComboCONCEITO->findData(Q(notas.FieldByName("PONTOC").asString())));
    (digitaFalta_ ? DbEditFALTAS : DBEditFALTAS1)->setText(Q(notas.FieldByName("FALTAS").text()));
    DBEditNOTAREGRA->setText(TextoDaNota(Nota(notas, "NOTAREGRA")));
    EditPONTOS1->setText(TextoDaNota(Nota(notas, "PONTREC")));
    EditPONTOS2->setText(TextoDaNota(Nota(notas, "PONTREC1")));
    ComboCONCEITO1->setCurrentIndex(ComboCONCEITO1->findData(Q(notas.FieldByName("PONRECC").asString())));
    ComboCONCEITO2->setCurrentIndex(ComboCONCEITO2->findData(Q(notas.FieldByName("PONRECC1").asString())));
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
    if (poncon_ == "C") {
        TComboBox* c = _Recuperacao == 2 ? ComboCONCEITO2 : ComboCONCEITO1;
        notas.FieldByName(_Recuperacao == 2 ? "PONRECC1" : "PONRECC")
            .setAsString(S(c->currentData().toString()));
        return true;
    }
    TEdit* caixa = static_cast<TEdit*>(caixaDoValor());
    const std::optional<Currency> valor = NumeroDigitado(S(caixa->text()));
    if (!valor) {
        avisa(AvisoNotas::NaoNumero);
        caixa->clear();
        caixa->setFocus();
        return false;
    }
    const std::string maximo = S(EditNOTA->text());
    if (pelaProva()) {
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

bool TFrmNotasDigitacaoRec::grava() {
    try {
        BusyIndicator espera(LblSituacao, "Gravando no servidor, aguarde...");
        GravaNotaDoAluno(dm_, contexto(), _Bimestre, false);
    } catch (const std::exception& e) {
        pendente_ = true;
        Dialogs::instance().error(kTitulo, QString::fromUtf8(e.what()));
        return false;
    }
    pendente_ = false;
    return true;
}

void TFrmNotasDigitacaoRec::ActConfirmarExecute() {
    if (!PainelDigitacao->isEnabled())
        return;
    if (pendente_) {
        if (grava())
            abreDesde(linha_ + 1);
        return;
    }
    if (!aberto_ || !valorDigitado())
        return;
    if (!Dialogs::instance().question(kTitulo, "Confirma os dados ? ")) {
        caixaDoValor()->setFocus();
        return;
    }
    DataSet& notas = dm_.Cds_Notas;
    notas.FieldByName("STATUS").setAsInteger(0);
    notas.post();
    aberto_ = false;
    if (!grava()) {
        caixaDoValor()->setFocus();
        return;
    }
    LblSituacao->setText(
        Q("Recuperação gravada: " + S(EditCHAMADA->text()) + " " + S(EditNOMEALUNO->text())));
    abreDesde(linha_ + 1);
}

void TFrmNotasDigitacaoRec::ActExcluirExecute() {
    if (!PainelDigitacao->isEnabled() || !aberto_)
        return; // no student opened: no record to touch
    if (!Dialogs::instance().question(kTitulo, AvisoRecuperacao::ExcluiRecuperacao))
        return;
    // Only the opened student's recovery of the kind chosen.
    DataSet& notas = dm_.Cds_Notas;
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
    if (!grava())
        return;
    LblSituacao->setText(
        Q("Recuperação excluída: " + S(EditCHAMADA->text()) + " " + S(EditNOMEALUNO->text())));
    abreDesde(linha_ + 1);
}

void TFrmNotasDigitacaoRec::ActCancelarExecute() {
    if (!Dialogs::instance().question(kTitulo, AvisoRecuperacao::Cancelamento))
        return;
    DataSet& notas = dm_.Cds_Notas;
    if (pendente_) {
        const ClassContext ctx = contexto();
        const LoginContext& l = ctx.login;
        dm_.fetchTogether([&] {
            dm_.Cds_Dados_Notas(l.idEmpresa, l.idExercicio, ctx.selection.idTurma, ctx.selection.idMateria);
        });
        pendente_ = false;
    } else if (notas.state() == DataSetState::Edit) {
        notas.cancel();
    }
    aberto_ = false;
    limpaAluno();
    EditCHAMADA->setFocus();
}

void TFrmNotasDigitacaoRec::ActSairExecute() {
    if (!pendente_ && dm_.Cds_Notas.state() == DataSetState::Edit)
        dm_.Cds_Notas.cancel();
    if (!pendente_)
        aberto_ = false;
    leave();
}

} // namespace cadernal

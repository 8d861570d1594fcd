#include "grades/frm_notas_digitacao.h"

#include "classroom/action_helpers.h"
#include "classroom/busy_indicator.h"
#include "common/numbers.h"
#include "grades/grade_entry_rules.h"
#include "grades/grade_entry_writer.h"
#include "grades/grade_sheet_builder.h"
#include "grades/stub_summary.h"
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

#include "server/login_context.h"
#include "server/tdm.h"

namespace cadernal {

namespace {

const QString kTitulo = "Digitação de Notas";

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

QLabel* Rotulo(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

bool Enter(QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Enter in the control runs `f` instead of moving on.
template <class Control> void NoEnter(Control* control, std::function<void()> f) {
    control->setKeyHandler([f = std::move(f)](QKeyEvent* key) {
        if (Enter(key)) {
            key->accept();
            f();
        }
    });
}

} // namespace

TFrmNotasDigitacao::TFrmNotasDigitacao(TDM& dm, QWidget* owner) : GuardedDialog(owner), dm_(dm) {
    setObjectName("TFrmNotasDigitacao");
    setWindowTitle(kTitulo);
    auto acao = [this](const char* name, const QString& caption, Qt::Key key,
                       void (TFrmNotasDigitacao::*f)()) {
        return MakeAction(this, name, caption, key, [this, f] { (this->*f)(); });
    };
    using T = TFrmNotasDigitacao;
    ActBuscar = acao("ActBuscar", "F2-&Buscar", Qt::Key_F2, &T::ActBuscarExecute);
    ActConfirmar = acao("ActConfirmar", "F3-&Confirmar", Qt::Key_F3, &T::ActConfirmarExecute);
    ActCancelar = acao("ActCancelar", "F4-C&ancelar", Qt::Key_F4, &T::ActCancelarExecute);
    ActExcluir = acao("ActExcluir", "F5 - &Excluir", Qt::Key_F5, &T::ActExcluirExecute);
    ActSair = acao("ActSair", "F10-&Sair", Qt::Key_F10, &T::ActSairExecute);
    criaControles();
    ColoreFormulario(this);
}

void TFrmNotasDigitacao::criaControles() {
    DBText1 = Rotulo("DBText1", this);
    DBText2 = Rotulo("DBText2", this);
    DBText3 = Rotulo("DBText3", this);
    DBText4 = Rotulo("DBText4", this);
    DBText5 = Rotulo("DBText5", this);
    ComboBIMESTRE = new TComboBox(this);
    ComboBIMESTRE->setObjectName("ComboBIMESTRE");
    connect(ComboBIMESTRE, &QComboBox::currentIndexChanged, this, [this] { Mostra_AulasDadas(); });
    NoEnter(ComboBIMESTRE, [this] { EditAULASDADAS->setFocus(); });
    LblPontos = Rotulo("LblPontos", this);
    LblPontos->setText("Pontos:");
    EditNOTA = Caixa("EditNOTA", this, true);
    EditAULASPREVISTAS = Caixa("EditAULASPREVISTAS", this, true);
    EditAULASDADAS = Caixa("EditAULASDADAS", this);
    NoEnter(EditAULASDADAS, [this] { ActBuscar->trigger(); });
    BotaoAcessar = MakeButton(ActBuscar, "BotaoAcessar", this);

    PainelDigitacao = new QWidget(this);
    PainelDigitacao->setObjectName("PainelDigitacao");
    EditCHAMADA = Caixa("EditCHAMADA", PainelDigitacao);
    EditCHAMADA->setMaxLength(2);
    NoEnter(EditCHAMADA, [this] { RunGuarded(kTitulo, [this] { abreAluno(); }); });
    EditNOMEALUNO = Caixa("EditNOMEALUNO", PainelDigitacao, true);
    LabelObs = Rotulo("LabelObs", PainelDigitacao);
    EditPONTOS = Caixa("EditPONTOS", PainelDigitacao);
    ComboCONCEITO = new TComboBox(PainelDigitacao);
    ComboCONCEITO->setObjectName("ComboCONCEITO");
    DbEditFALTAS = Caixa("DbEditFALTAS", PainelDigitacao);
    DBEditFALTAS1 = Caixa("DBEditFALTAS1", PainelDigitacao);
    NoEnter(EditPONTOS, [this] { ActConfirmar->trigger(); });
    NoEnter(ComboCONCEITO, [this] { ActConfirmar->trigger(); });
    NoEnter(DbEditFALTAS, [this] { ActConfirmar->trigger(); });
    NoEnter(DBEditFALTAS1, [this] { ActConfirmar->trigger(); });
    auto* p = new QGridLayout(PainelDigitacao);
    p->addWidget(new QLabel("Chamada:", PainelDigitacao), 0, 0);
    p->addWidget(EditCHAMADA, 0, 1);
    p->addWidget(new QLabel("Nome do Aluno(a):", PainelDigitacao), 0, 2);
    p->addWidget(EditNOMEALUNO, 0, 3);
    p->addWidget(new QLabel("Obs.:", PainelDigitacao), 1, 2);
    p->addWidget(LabelObs, 1, 3);
    p->addWidget(new QLabel("Ponto:", PainelDigitacao), 2, 0);
    p->addWidget(EditPONTOS, 2, 1);
    p->addWidget(ComboCONCEITO, 2, 1);
    p->addWidget(new QLabel("Faltas:", PainelDigitacao), 2, 2);
    p->addWidget(DbEditFALTAS, 2, 3);
    p->addWidget(DBEditFALTAS1, 2, 3);

    BotaoConfirmar = MakeButton(ActConfirmar, "BotaoConfirmar", this);
    BotaoCancelar = MakeButton(ActCancelar, "BotaoCancelar", this);
    BotaoExcluir = MakeButton(ActExcluir, "BotaoExcluir", this);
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
    cabecalho->addWidget(LblPontos, 2, 3);
    cabecalho->addWidget(EditNOTA, 2, 4);
    cabecalho->addWidget(new QLabel("Aulas Prev.:", this), 3, 0);
    cabecalho->addWidget(EditAULASPREVISTAS, 3, 1);
    cabecalho->addWidget(new QLabel("Aulas Dadas:", this), 3, 2);
    cabecalho->addWidget(EditAULASDADAS, 3, 3);
    cabecalho->addWidget(BotaoAcessar, 3, 4);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BotaoConfirmar, BotaoCancelar, BotaoExcluir, BotaoConteudo})
        botoes->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho);
    layout->addWidget(PainelDigitacao);
    layout->addWidget(LblSituacao);
    layout->addLayout(botoes);
}

ClassContext TFrmNotasDigitacao::contexto() const {
    return ClassContext{Login(), Selecao()};
}

void TFrmNotasDigitacao::avisa(const std::string& text) {
    Dialogs::instance().warning(kTitulo, Q(text));
}

TEdit* TFrmNotasDigitacao::caixaDeFaltas() const {
    return digitaFalta_ ? DbEditFALTAS : DBEditFALTAS1;
}

QWidget* TFrmNotasDigitacao::caixaDoValor() const {
    if (poncon_ == "P")
        return EditPONTOS;
    if (poncon_ == "C")
        return ComboCONCEITO;
    return caixaDeFaltas();
}

void TFrmNotasDigitacao::FormShow() {
    const ClassContext ctx = contexto();
    DataSet& m = dm_.Cds_MateriaProfessor;
    if (LocalizaMateriaDoCanhoto(dm_, ctx)) {
        poncon_ = m.FieldByName("PONCON").asString();
        digitaFalta_ = m.FieldByName("DIGFALTAGRA").asInteger() == 1;
        DBText1->setText(QString::number(ctx.selection.idTurma));
        DBText2->setText(Q(m.FieldByName("SALA").asString()));
        DBText3->setText(Q(m.FieldByName("SERIE").asString()));
        DBText4->setText(Q(m.FieldByName("CURSO").asString()));
        DBText5->setText(Q(m.FieldByName("MATERIA").asString()));
    }
    const DataSet& config = dm_.Cds_Configuracao;
    digitoAvaliacao_ =
        config.active() && !config.isEmpty() ? config.FieldByName("DIGITOAVALIACAO").asInteger() : 1;
    PainelDigitacao->setEnabled(false);
    ComboBIMESTRE->blockSignals(true);
    ComboBIMESTRE->clear();
    for (const std::string& item : ListaBimestresDaDigitacao(ctx.selection.quantBim))
        ComboBIMESTRE->addItem(Q(item));
    ComboBIMESTRE->setCurrentIndex(-1);
    ComboBIMESTRE->blockSignals(false);
    EditPONTOS->setVisible(poncon_ == "P");
    ComboCONCEITO->setVisible(poncon_ == "C");
    DbEditFALTAS->setVisible(digitaFalta_);
    DBEditFALTAS1->setVisible(!digitaFalta_);
    ComboCONCEITO->clear();
    DataSet& c = dm_.Cds_Conceitos;
    if (c.active())
        for (c.first(); !c.eof(); c.next())
            ComboCONCEITO->addItem(
                Q(c.FieldByName("LETCON").asString() + " - " + c.FieldByName("DESCON").asString()),
                Q(c.FieldByName("LETCON").asString()));
    limpaAluno();
    ComboBIMESTRE->setFocus();
}

bool TFrmNotasDigitacao::isEditing() const {
    return pendente_;
}

void TFrmNotasDigitacao::Mostra_AulasDadas() {
    const int n = NumeroDoBimestre(S(ComboBIMESTRE->currentText()));
    EditNOTA->clear();
    if (n == 0)
        return;
    const ClassContext ctx = contexto();
    const std::string b = std::to_string(n);
    DataSet& aulas = dm_.Cds_Aulas;
    LblPontos->setText(poncon_ == "C" ? "Conceitos:" : "Pontos:");
    LblPontos->setEnabled(poncon_ == "P" || poncon_ == "C");
    const ClassSelection& s = ctx.selection;
    if (aulas.active() && aulas.locate("ID_TURMA;ID_MATERIA", {Value(s.idTurma), Value(s.idMateria)})) {
        const Field& f = aulas.FieldByName((poncon_ == "C" ? "PONTOC" : "PONTOS") + b);
        if (poncon_ == "P" && !f.isNull()) {
            maximo_ = f.asCurrency();
            EditNOTA->setText(Q(TextoDoMaximo(maximo_)));
        } else if (poncon_ == "C") {
            EditNOTA->setText(Q(f.asString()));
        }
    }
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
    if (n == 0 || aulasTexto.empty() || S(EditNOTA->text()).empty() == graduada)
        return;
    const std::optional<Currency> aulas = NumeroDigitado(aulasTexto);
    if (!aulas || aulas->units() % 10000 != 0) {
        avisa("Atenção, Aulas Dadas deve ser um número inteiro !!!...");
        EditAULASDADAS->setFocus();
        return;
    }
    const ClassContext ctx = contexto();
    _Bimestre = std::to_string(n);
    if (LocalizaMateriaDoCanhoto(dm_, ctx) &&
        dm_.Cds_MateriaProfessor.FieldByName("TRAVADO" + _Bimestre).asInteger() == 1) {
        avisa(AvisoNotas::NotaFechada);
        ComboBIMESTRE->setFocus();
        return;
    }
    aulasDadas_ = static_cast<int>(aulas->units() / 10000);
    {
        BusyIndicator espera(LblSituacao, "Gravando as aulas dadas, aguarde...");
        GravaAulasnaDigitacaoNotas(dm_, ctx, _Bimestre, aulasDadas_);
    }
    PainelDigitacao->setEnabled(true);
    limpaAluno();
    if (!chamadaDesde(1)) {
        fimDaPassagem();
        return;
    }
    EditCHAMADA->setFocus();
}

bool TFrmNotasDigitacao::chamadaDesde(int recNo) {
    DataSet& folha = dm_.Cds_DigitacaoNota;
    if (!folha.active())
        return false;
    for (int r = recNo; r <= folha.recordCount(); ++r) {
        folha.setRecNo(r);
        // A vacant call number and a student who left the class have nothing to type.
        if (folha.FieldByName("ID_ALUNO").isNull() || AlunoSaiu(folha.FieldByName("MOVIMENTO").asString()))
            continue;
        linha_ = r;
        EditCHAMADA->setText(Q(folha.FieldByName("CHAMADA").asString()));
        EditNOMEALUNO->setText(Q(folha.FieldByName("NOME").asString()));
        return true;
    }
    return false;
}

bool TFrmNotasDigitacao::ultimo() const {
    DataSet& folha = dm_.Cds_DigitacaoNota;
    for (int r = linha_ + 1; r <= folha.recordCount(); ++r)
        if (!folha.valueAt(r, folha.FieldByName("ID_ALUNO")).isNull() &&
            !AlunoSaiu(folha.valueAt(r, folha.FieldByName("MOVIMENTO")).asString()))
            return false;
    return true;
}

void TFrmNotasDigitacao::abreAluno() {
    if (!PainelDigitacao->isEnabled() || pendente_)
        return;
    const std::string chamada = S(EditCHAMADA->text());
    DataSet& folha = dm_.Cds_DigitacaoNota;
    if (chamada.empty() || !folha.locate("CHAMADA", {Value(chamada)})) {
        avisa("Atenção, Chamada [[ " + chamada + " ]] não encontrada !!!...");
        EditCHAMADA->setFocus();
        return;
    }
    const int r = folha.recNo();
    if (folha.FieldByName("ID_ALUNO").isNull() || AlunoSaiu(folha.FieldByName("MOVIMENTO").asString())) {
        // Skipped: the next student to type.
        limpaAluno();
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
    folha.setRecNo(linha_);
    const int32_t aluno = folha.FieldByName("ID_ALUNO").asInteger();
    const std::string chamada = folha.FieldByName("CHAMADA").asString();
    EditCHAMADA->setText(Q(chamada));
    EditNOMEALUNO->setText(Q(folha.FieldByName("NOME").asString()));
    LabelObs->setText(Q(folha.FieldByName("MOVIMENTO").asString()));
    DataSet& notas = dm_.Cds_Notas;
    DataSet& faltas = dm_.Cds_NotaFaltas;
    if (notas.state() == DataSetState::Edit || notas.state() == DataSetState::Insert)
        notas.cancel();
    if (faltas.state() == DataSetState::Edit || faltas.state() == DataSetState::Insert)
        faltas.cancel();
    const Value turma(ctx.selection.idTurma);
    const Value b(_Bimestre);
    if (notas.locate("ID_TURMA;ID_ALUNO;ID_MATERIA;CHAMADA;BIMESTRE",
                     {turma, Value(aluno), Value(ctx.selection.idMateria), Value(chamada), b})) {
        notas.edit();
    } else {
        notas.append();
        const DataSet& m = dm_.Cds_MateriaProfessor;
        notas.FieldByName("ID_TURMA").setValue(turma);
        notas.FieldByName("ID_MATERIA").setAsInteger(ctx.selection.idMateria);
        if (LocalizaMateriaDoCanhoto(dm_, ctx)) {
            notas.FieldByName("ID_SERIE").setValue(m.FieldByName("ID_SERIE").value());
            notas.FieldByName("ID_CURSO").setValue(m.FieldByName("ID_CURSO").value());
        }
        notas.FieldByName("ID_ALUNO").setAsInteger(aluno);
        notas.FieldByName("CHAMADA").setAsString(chamada);
        notas.FieldByName("BIMESTRE").setValue(b);
        notas.FieldByName("TIPONOTA").setAsString(poncon_);
    }
    // The absences counted from attendance are proposed every time the student is opened.
    DataSet& fb = dm_.Cds_FaltasBimestre;
    const int contadas =
        fb.active() && fb.locate("ID_ALUNO", {Value(aluno)}) ? fb.FieldByName("TF").asInteger() : 0;
    if (!digitaFalta_) {
        if (faltas.locate("ID_TURMA;ID_ALUNO;CHAMADA;BIMESTRE", {turma, Value(aluno), Value(chamada), b})) {
            faltas.edit();
        } else {
            faltas.append();
            faltas.FieldByName("ID_TURMA").setValue(turma);
            faltas.FieldByName("ID_ALUNO").setAsInteger(aluno);
            faltas.FieldByName("CHAMADA").setAsString(chamada);
            faltas.FieldByName("BIMESTRE").setValue(b);
        }
    }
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
        if (aluno.isNull() || AlunoSaiu(folha.valueAt(r, folha.FieldByName("MOVIMENTO")).asString()))
            continue;
        if (e.active() && e.locate("ID_ALUNOS", {aluno}) && e.FieldByName("DESATIVADO").asInteger() == 0)
            ativos.insert(aluno.asInteger());
    }
    return ativos;
}

bool TFrmNotasDigitacao::grava(bool entrega) {
    try {
        BusyIndicator espera(LblSituacao, "Gravando no servidor, aguarde...");
        GravaNotaDoAluno(dm_, contexto(), _Bimestre, entrega);
    } catch (const std::exception& e) {
        pendente_ = true;
        Dialogs::instance().error(kTitulo, QString::fromUtf8(e.what()));
        return false;
    }
    pendente_ = false;
    return true;
}

void TFrmNotasDigitacao::ActConfirmarExecute() {
    if (!PainelDigitacao->isEnabled())
        return;
    if (pendente_) {
        // A save that failed: what was typed is sent again.
        if (grava(ultimo() && TodosComNota(ativos(), dm_.Cds_Notas, _Bimestre)))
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
    const FaltasChecadas f = ChecaFaltas(S(caixaDeFaltas()->text()), aulasDadas_);
    if (!f.aviso.empty()) {
        avisa(f.aviso);
        caixaDeFaltas()->clear();
        caixaDeFaltas()->setFocus();
        return;
    }
    if (!Dialogs::instance().question(kTitulo, AvisoNotas::Confirma)) {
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
    notas.post();
    if (!digitaFalta_)
        dm_.Cds_NotaFaltas.post();
    aberto_ = false;
    const bool entrega = ultimo() && TodosComNota(ativos(), notas, _Bimestre);
    if (!grava(entrega)) {
        caixaDoValor()->setFocus(); // the value stays in its box and in the record, for F3 again
        return;
    }
    LblSituacao->setText(Q("Nota gravada: " + S(EditCHAMADA->text()) + " " + S(EditNOMEALUNO->text())));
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
    ComboBIMESTRE->setCurrentIndex(-1);
    ComboBIMESTRE->setFocus();
}

void TFrmNotasDigitacao::ActCancelarExecute() {
    DataSet& notas = dm_.Cds_Notas;
    DataSet& faltas = dm_.Cds_NotaFaltas;
    if (pendente_) {
        // A save that failed is dropped: the records again as the server holds them.
        const ClassContext ctx = contexto();
        const LoginContext& l = ctx.login;
        const ClassSelection& s = ctx.selection;
        dm_.fetchTogether([&] {
            dm_.Cds_Dados_Notas(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria);
            dm_.Cds_Dados_NotaFaltas(l.idEmpresa, l.idExercicio, s.idTurma);
        });
        pendente_ = false;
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
    if (!Dialogs::instance().question(kTitulo, AvisoNotas::ExcluiNota))
        return;
    try {
        BusyIndicator espera(LblSituacao, "Excluindo no servidor, aguarde...");
        ExcluiNotaDoAluno(dm_, !digitaFalta_);
    } catch (const std::exception& e) {
        pendente_ = true;
        aberto_ = false;
        Dialogs::instance().error(kTitulo, QString::fromUtf8(e.what()));
        return;
    }
    aberto_ = false;
    LblSituacao->setText(Q("Nota excluída: " + S(EditCHAMADA->text()) + " " + S(EditNOMEALUNO->text())));
    EditCHAMADA->setFocus();
}

void TFrmNotasDigitacao::ActSairExecute() {
    if (!pendente_) {
        for (DataSet* ds : {&dm_.Cds_Notas, &dm_.Cds_NotaFaltas})
            if (ds->state() == DataSetState::Edit || ds->state() == DataSetState::Insert)
                ds->cancel();
        aberto_ = false;
    }
    leave();
}

} // namespace cadernal

/*
 * Runs the marks entry dialog for one class, subject and bimester. FormShow fetches the sheet's
 * data in one round trip and reads the year's settings. The combo loads an evaluation, F2 checks
 * and stores its definition and builds the queue of students, and the roll-number box then walks
 * that queue. F3 and F5 edit the student's record in Cds_NotasAvaliacao, post it and send it
 * through GravaNotas, closing the distribution with the last student when all records are closed.
 * Shared state: pos_ in the queue, aluno_ for an open student, valorDaAvaliacao_ and entrega_.
 */
#include "evaluation/frm_digitacao_avaliacao.h"

#include "classroom/action_helpers.h"
#include "classroom/busy_indicator.h"
#include "classroom/class_header.h"
#include "classroom/concept_table.h"
#include "classroom/send_explained.h"
#include "classroom/subject_registrations.h"
#include "evaluation/entry_rules.h"
#include "evaluation/entry_writer.h"
#include "evaluation/evaluation_sheet.h"
#include "evaluation/mark_entry.h"
#include "evaluation/marks_list.h"
#include "evaluation/points_summary.h"
#include "evaluation/sheet_builder.h"
#include "evaluation/subject_rows.h"
#include "ui/dialogs.h"
#include "ui/form_routines.h"
#include "ui/input_controls.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "server/login_context.h"
#include "server/tdm.h"
#include "ui/std_text.h"

namespace cadernal {

namespace {

const QString kTitulo = "Digitação de Avaliação";

// Trims the typed text, so a box holding only spaces counts as empty.
std::string S(const QString& text) {
    return text.trimmed().toStdString();
}

bool Enter(QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

TEdit* Caixa(const char* name, QWidget* parent, bool somenteLeitura = false) {
    auto* edit = new TEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(somenteLeitura);
    return edit;
}

// Enter in the box runs `f` instead of moving on.
void NoEnter(TEdit* edit, std::function<void()> f) {
    // Only Enter is accepted and handled here.
    edit->setKeyHandler([f = std::move(f)](QKeyEvent* key) {
        if (Enter(key)) {
            key->accept();
            f();
        }
    });
}

} // namespace

// The actions are made before the controls because the search button and the bottom buttons are
// built from them.
TFrmDigitacaoAvaliacao::TFrmDigitacaoAvaliacao(TDM& dm, QWidget* owner) : GuardedDialog(owner), dm_(dm) {
    setObjectName("TFrmDigitacaoAvaliacao");
    setWindowTitle(kTitulo);
    criaAcoes();
    criaControles();
    ColoreFormulario(this);
}

void TFrmDigitacaoAvaliacao::criaAcoes() {
    auto acao = [this](const char* name, Qt::Key key, const char* caption,
                       void (TFrmDigitacaoAvaliacao::*f)()) {
        // Each action calls a member through a pointer, so an F-key shortcut and its button share
        // one handler.
        return MakeAction(this, name, caption, key, [this, f] { (this->*f)(); });
    };
    using T = TFrmDigitacaoAvaliacao;
    ActBuscar = acao("ActBuscar", Qt::Key_F2, "F2-&Buscar", &T::ActBuscarExecute);
    ActConfirmar = acao("ActConfirmar", Qt::Key_F3, "F3-&Confirmar", &T::ActConfirmarExecute);
    ActExcluir = acao("ActExcluir", Qt::Key_F5, "F5-&Excluir", &T::ActExcluirExecute);
    ActCancelar = acao("ActCancelar", Qt::Key_F6, "F6-C&ancelar", &T::ActCancelarExecute);
    ActSair = acao("ActSair", Qt::Key_F10, "F10-&Sair", &T::ActSairExecute);
}

QWidget* TFrmDigitacaoAvaliacao::criaDefinicao() {
    auto* definicao = new QWidget(this);
    ComboBIMESTRE = new TComboBox(definicao);
    ComboBIMESTRE->setObjectName("ComboBIMESTRE");
    // Item i stands for evaluation i+1; index -1, with no item, makes avaliacao() answer 0, which
    // the handlers refuse.
    for (int n = 1; n <= kAvaliacoes; ++n)
        ComboBIMESTRE->addItem(QString("%1ª Avaliação").arg(n));
    EditPONTOST = Caixa("EditPONTOST", definicao, true);
    EditPONTOSD = Caixa("EditPONTOSD", definicao, true);
    EditPONTOSAD = Caixa("EditPONTOSAD", definicao);
    EditNOMECLATURA = Caixa("EditNOMECLATURA", definicao);
    // Evaluation names take at most four characters, upper-cased as they are typed.
    EditNOMECLATURA->setMaxLength(4);
    BoxSomar = new QCheckBox("PONTOS [[[ EXTRAS ]]]   - ", definicao);
    BoxSomar->setObjectName("BoxSomar");
    LblEXTRASN = new QLabel("NÃO", definicao);
    LblEXTRASN->setObjectName("LblEXTRASN");
    BotaoBuscar = MakeButton(ActBuscar, "BotaoBuscar", definicao);
    auto* g = new QGridLayout(definicao);
    g->addWidget(new QLabel("Avaliação:", definicao), 0, 0);
    g->addWidget(ComboBIMESTRE, 0, 1);
    g->addWidget(new QLabel("Pontos:", definicao), 0, 2);
    g->addWidget(EditPONTOST, 0, 3);
    g->addWidget(new QLabel("Distribuido:", definicao), 0, 4);
    g->addWidget(EditPONTOSD, 0, 5);
    g->addWidget(new QLabel("Valor da Avaliação:", definicao), 1, 0);
    g->addWidget(EditPONTOSAD, 1, 1);
    g->addWidget(new QLabel("Tipo de Avaliação:", definicao), 1, 2);
    g->addWidget(EditNOMECLATURA, 1, 3);
    g->addWidget(BoxSomar, 1, 4);
    g->addWidget(LblEXTRASN, 1, 5);
    g->addWidget(BotaoBuscar, 1, 6);

    // Choosing another evaluation reloads it and drops any student record still in edit.
    connect(ComboBIMESTRE, &QComboBox::currentIndexChanged, this, [this] { carregaAvaliacao(); });
    ComboBIMESTRE->setKeyHandler([this](QKeyEvent* key) {
        if (!Enter(key))
            return;
        key->accept();
        if (EditPONTOSAD->isEnabled())
            EditPONTOSAD->setFocus();
        else
            ActBuscar->trigger(); // a defined evaluation: straight to its marks
    });
    NoEnter(EditPONTOSAD, [this] {
        if (checaValor())
            EditNOMECLATURA->setFocus();
    });
    NoEnter(EditNOMECLATURA, [this] {
        if (BoxSomar->isVisible())
            BoxSomar->setFocus();
        else
            ActBuscar->trigger();
    });
    connect(EditNOMECLATURA, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The cursor is put back after upper-casing, since setText moves it to the end.
        const int cursor = EditNOMECLATURA->cursorPosition();
        EditNOMECLATURA->setText(text.toUpper());
        EditNOMECLATURA->setCursorPosition(cursor);
    });
    connect(BoxSomar, &QCheckBox::toggled, this,
            [this](bool on) { LblEXTRASN->setText(on ? "SIM" : "NÃO"); });
    // The filter lets Enter on the extra box trigger F2.
    BoxSomar->installEventFilter(this);
    return definicao;
}

QWidget* TFrmDigitacaoAvaliacao::criaPainelDigitacao() {
    PainelDigitacao = new QWidget(this);
    PainelDigitacao->setObjectName("PainelDigitacao");
    EditCHAMADA = Caixa("EditCHAMADA", PainelDigitacao);
    EditCHAMADA->setMaxLength(2);
    EditNOMEALUNO = Caixa("EditNOMEALUNO", PainelDigitacao, true);
    EditNOMEALUNO->setFocusPolicy(Qt::NoFocus);
    LabelObs = new QLabel(PainelDigitacao);
    LabelObs->setObjectName("LabelObs");
    auto* g = new QGridLayout(PainelDigitacao);
    g->addWidget(new QLabel("Chamada:", PainelDigitacao), 0, 0);
    g->addWidget(EditCHAMADA, 0, 1);
    g->addWidget(new QLabel("Nome do Aluno(a):", PainelDigitacao), 0, 2);
    g->addWidget(EditNOMEALUNO, 0, 3, 1, 5);
    // The eight boxes sit in two rows of four: evaluation n is at row 1 + (n-1)/4, label column
    // 2*((n-1)%4); for example, n = 6 goes to row 2, columns 2 and 3.
    for (int n = 1; n <= kAvaliacoes; ++n) {
        TEdit* e = Caixa(QString("EditPONTOS%1").arg(n).toLatin1().constData(), PainelDigitacao);
        // Every mark box starts disabled; saiChamada enables only the chosen evaluation's box.
        e->setEnabled(false);
        NoEnter(e, [this] { ActConfirmar->trigger(); });
        EditPONTOS[n - 1] = e;
        g->addWidget(new QLabel(QString("Ponto %1:").arg(n), PainelDigitacao), 1 + (n - 1) / 4,
                     2 * ((n - 1) % 4));
        g->addWidget(e, 1 + (n - 1) / 4, 2 * ((n - 1) % 4) + 1);
    }
    g->addWidget(new QLabel("Obs.:", PainelDigitacao), 3, 0);
    g->addWidget(LabelObs, 3, 1, 1, 7);
    NoEnter(EditCHAMADA, [this] { saiChamada(); });
    // The filter proposes the student in turn when the box gains focus.
    EditCHAMADA->installEventFilter(this);
    return PainelDigitacao;
}

void TFrmDigitacaoAvaliacao::criaControles() {
    Cabecalho = new ClassHeader(dm_, this, HeaderKind::Chosen);
    GradeNotas = new MarksList(this);
    LblSituacao = new QLabel(this);
    LblSituacao->setObjectName("LblSituacao");
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(MakeButton(ActConfirmar, "BotaoConfirmar", this));
    botoes->addWidget(MakeButton(ActExcluir, "BotaoExcluir", this));
    botoes->addWidget(MakeButton(ActCancelar, "BotaoCancelar", this));
    botoes->addWidget(MakeButton(ActSair, "BotaoSair", this));
    auto* entrada = new QVBoxLayout;
    entrada->addWidget(criaDefinicao());
    entrada->addWidget(criaPainelDigitacao());
    entrada->addStretch();
    auto* corpo = new QHBoxLayout;
    // The entry column takes three parts of the width, the marks list two.
    corpo->addLayout(entrada, 3);
    corpo->addWidget(GradeNotas, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Cabecalho);
    layout->addLayout(corpo, 1);
    layout->addWidget(LblSituacao);
    layout->addLayout(botoes);
    resize(1000, 560);
}

ClassContext TFrmDigitacaoAvaliacao::contexto() const {
    return ClassContext{Login(), Selecao()};
}

// Combo index -1 gives 0, meaning no evaluation is chosen.
int TFrmDigitacaoAvaliacao::avaliacao() const {
    return ComboBIMESTRE->currentIndex() + 1;
}

TEdit* TFrmDigitacaoAvaliacao::caixaDaNota() const {
    const int n = avaliacao();
    return n >= 1 ? EditPONTOS[n - 1] : nullptr;
}

std::string TFrmDigitacaoAvaliacao::campoDaNota() const {
    // For example, evaluation 3 reads PONTOS3 when emPontos() holds, and PONTOC3 otherwise.
    return (emPontos() ? "PONTOS" : "PONTOC") + std::to_string(avaliacao());
}

std::string TFrmDigitacaoAvaliacao::textoDaNota(const Value& nota) const {
    if (nota.isNull())
        return {};
    // Points show one decimal when DIGITOAVALIACAO is 1 and two for any other setting; concepts
    // show as stored.
    return emPontos() ? nota.asCurrency().text(digitoAvaliacao_ == 1 ? 1 : 2) : nota.asString();
}

void TFrmDigitacaoAvaliacao::avisa(const std::string& text) {
    Dialogs::instance().warning(kTitulo, Q(text));
}

void TFrmDigitacaoAvaliacao::FormShow() {
    // The panel and all mark boxes stay disabled until F2 defines or confirms an evaluation.
    for (TEdit* e : EditPONTOS)
        e->setEnabled(false);
    PainelDigitacao->setEnabled(false);
    Cabecalho->showSelection();
    const ClassContext ctx = contexto();
    {
        BusyIndicator espera(LblSituacao, "Buscando a avaliação no servidor, aguarde...");
        // The sheet's reads: what the entry needs, in the same one round trip.
        dm_.fetchTogether([&] { Leituras_NotasAvaliacaodaTurma(dm_, ctx, aBIMESTRE); });
    }
    const DataSet& config = dm_.Cds_Configuracao;
    // Without a configuration row, extras are off and marks take one decimal.
    const bool comConfig = !config.isEmpty();
    lancaSemSomar_ = comConfig && config.FieldByName("LANCASEMSOMAR").asInteger() == 1;
    digitoAvaliacao_ = comConfig ? config.FieldByName("DIGITOAVALIACAO").asInteger() : 1;
    conceitos_ = LeTabelaDeConceitos(dm_.Cds_Conceitos);
    // When the subject row can't be found, poncon_ is left empty, neither points nor concept.
    poncon_ = LocalizaMateria(dm_, ctx) ? dm_.Cds_MateriaProfessorA.FieldByName("PONCON").asString() : "";
    // The diary date is read once here and used for every enrolment check of this entry.
    aDataCalendario = DataCalendario(config, aBIMESTRE);
    BoxSomar->setVisible(lancaSemSomar_);
    LblEXTRASN->setVisible(lancaSemSomar_);
    mostraPontos();
    // The evaluation the combo shows is loaded now; later changes reload it through the combo's
    // signal.
    carregaAvaliacao();
    ComboBIMESTRE->setFocus();
}

void TFrmDigitacaoAvaliacao::mostraPontos() {
    const PontosDaDigitacao p = LePontosDaDigitacao(dm_, contexto(), aBIMESTRE, aFatorTurma, poncon_);
    EditPONTOST->setText(Q(p.pontos));
    EditPONTOSD->setText(Q(p.distribuido));
    // Keeps the points box as a value, the limit ChecaValor weighs the distributed total against.
    paraDistribuir_ = p.paraDistribuir;
}

// The chosen evaluation loaded: a defined one shows its value and name, locked.
void TFrmDigitacaoAvaliacao::carregaAvaliacao() {
    // A student record left in edit or insert is dropped before another evaluation is shown, so it
    // is never posted under the wrong field.
    if (dm_.Cds_NotasAvaliacao.active())
        dm_.Cds_NotasAvaliacao.cancel();
    limpaAluno();
    PainelDigitacao->setEnabled(false);
    EditPONTOSAD->clear();
    EditNOMECLATURA->clear();
    // An empty valorDaAvaliacao_ is how ActBuscarExecute tells an evaluation not yet defined.
    valorDaAvaliacao_.clear();
    const int n = avaliacao();
    const DefinicaoDaAvaliacao d = LeDefinicao(dm_, contexto(), aBIMESTRE, n, poncon_, lancaSemSomar_);
    BoxSomar->setChecked(d.extra);
    LblEXTRASN->setText(d.extra ? "SIM" : "NÃO");
    EditPONTOSAD->setText(Q(d.valor));
    EditNOMECLATURA->setText(Q(d.nome));
    EditPONTOSAD->setEnabled(!d.definida);
    EditNOMECLATURA->setEnabled(!d.definida);
    // A defined evaluation keeps its value as stored, which the box shows with one decimal; F2 and
    // ChecaNota use the stored one.
    if (d.definida)
        valorDaAvaliacao_ = ValorGuardado(dm_, contexto(), aBIMESTRE, n, poncon_);
}

bool TFrmDigitacaoAvaliacao::checaValor() {
    const std::string texto = S(EditPONTOSAD->text());
    // An empty box is not refused; focus just stays there.
    if (texto.empty())
        return false;
    const ValorChecado v = ChecaValor(dm_, contexto(), aBIMESTRE, avaliacao(), poncon_, texto,
                                      lancaSemSomar_ && BoxSomar->isChecked(), paraDistribuir_, conceitos_);
    if (!v.aviso.empty()) {
        avisa(v.aviso);
        EditPONTOSAD->clear();
        EditPONTOSAD->setFocus();
        return false;
    }
    // The accepted text replaces what was typed: money with two decimals, or the letter.
    EditPONTOSAD->setText(Q(v.texto));
    return true;
}

bool TFrmDigitacaoAvaliacao::eventFilter(QObject* watched, QEvent* event) {
    if (watched == BoxSomar && event->type() == QEvent::KeyPress && Enter(static_cast<QKeyEvent*>(event))) {
        ActBuscar->trigger();
        return true;
    }
    // Entering the roll-number box shows the student in turn.
    if (watched == EditCHAMADA && event->type() == QEvent::FocusIn && !aluno_ && pos_ < fila_.alunos.size()) {
        EditCHAMADA->setText(Q(fila_.alunos[pos_].chamada));
        EditNOMEALUNO->setText(Q(fila_.alunos[pos_].nome));
        EditCHAMADA->selectAll();
    }
    return GuardedDialog::eventFilter(watched, event);
}

bool TFrmDigitacaoAvaliacao::isEditing() const {
    const DataSet& n = dm_.Cds_NotasAvaliacao;
    const DataSet& d = dm_.Cds_AvaliacaoDistribuidaTurma;
    // Either log holding changes means a failed save waits in memory; F3 sends it again and F6
    // drops it.
    return (n.active() && n.changeCount() > 0) || (d.active() && d.changeCount() > 0);
}

// F2 both defines a new evaluation and starts the entry on a defined one.
void TFrmDigitacaoAvaliacao::ActBuscarExecute() {
    const int n = avaliacao();
    if (n == 0) {
        ComboBIMESTRE->setFocus();
        return;
    }
    // The value and the name are both required; focus goes to the first empty one.
    for (TEdit* e : {EditPONTOSAD, EditNOMECLATURA})
        if (S(e->text()).empty()) {
            e->setFocus();
            return;
        }
    const bool definida = !valorDaAvaliacao_.empty();
    // A defined evaluation is checked and kept at its stored value, not at the one decimal shown.
    const std::string valor = definida ? valorDaAvaliacao_ : S(EditPONTOSAD->text());
    const ValorChecado v = ChecaValor(dm_, contexto(), aBIMESTRE, n, poncon_, valor,
                                      lancaSemSomar_ && BoxSomar->isChecked(), paraDistribuir_, conceitos_);
    if (!v.aviso.empty()) {
        avisa(v.aviso);
        // A defined evaluation's box is locked, so it is not cleared.
        if (!definida) {
            EditPONTOSAD->clear();
            EditPONTOSAD->setFocus();
        }
        return;
    }
    {
        BusyIndicator espera(LblSituacao, "Gravando a avaliação no servidor, aguarde...");
        DefineAvaliacao(dm_, contexto(), aBIMESTRE, poncon_,
                        {n, v.texto, S(EditNOMECLATURA->text()), lancaSemSomar_ && BoxSomar->isChecked()});
    }
    valorDaAvaliacao_ = v.texto;
    EditPONTOSAD->setEnabled(false);
    EditNOMECLATURA->setEnabled(false);
    mostraPontos();
    // The queue is rebuilt on each F2 and restarts at its first student; the students it leaves
    // out are reported once through ignoradas' warning.
    fila_ = MontaFila(dm_.Cds_EnturmacaoAluno, SemAMateria(dm_));
    mostraLista();
    if (!fila_.ignoradas.aviso().empty())
        avisa(fila_.ignoradas.aviso());
    PainelDigitacao->setEnabled(true);
    pos_ = 0;
    propoe();
}

void TFrmDigitacaoAvaliacao::mostraLista() {
    DataSet& notas = dm_.Cds_NotasAvaliacao;
    GradeNotas->clearRows();
    for (const AlunoDaFila& a : fila_.alunos) {
        // The locate moves the marks record's cursor; a student with no stored record shows an
        // empty mark.
        const bool comNota = notas.locate("ID_ALUNO;CHAMADA", {Value(a.aluno), Value(a.chamada)});
        GradeNotas->addRow(a.chamada, a.nome,
                           comNota ? textoDaNota(notas.FieldByName(campoDaNota()).value()) : "");
    }
}

void TFrmDigitacaoAvaliacao::limpaAluno() {
    // With aluno_ false no student is open, which the focus filter, F3, F5 and F6 check.
    aluno_ = false;
    for (TEdit* e : EditPONTOS) {
        e->clear();
        e->setEnabled(false);
    }
    EditCHAMADA->clear();
    EditNOMEALUNO->clear();
    LabelObs->clear();
}

// The student in turn, proposed in the roll-number box.
void TFrmDigitacaoAvaliacao::propoe() {
    limpaAluno();
    // Past the last student the pass ends.
    if (pos_ >= fila_.alunos.size()) {
        fimDaPassagem();
        return;
    }
    const AlunoDaFila& a = fila_.alunos[pos_];
    EditCHAMADA->setText(Q(a.chamada));
    EditNOMEALUNO->setText(Q(a.nome));
    GradeNotas->showStudent(a.chamada);
    EditCHAMADA->setFocus();
    EditCHAMADA->selectAll();
}

void TFrmDigitacaoAvaliacao::saiChamada() {
    const std::string digitada = S(EditCHAMADA->text());
    // Enter on an empty roll-number box skips the proposed student.
    if (digitada.empty()) {
        avanca();
        return;
    }
    // A typed number may jump anywhere in the queue; for example, typing 12 while student 3 is
    // proposed continues from 12.
    const std::optional<size_t> p = fila_.posicao(digitada);
    if (!p) {
        avisa(AvisoDigitacao::ChamadaInexistente);
        EditCHAMADA->selectAll();
        return;
    }
    pos_ = *p;
    const AlunoDaFila& a = fila_.alunos[pos_];
    const PreparacaoDoAluno preparo = PreparaAluno(dm_, contexto(), a, aBIMESTRE, poncon_, aDataCalendario);
    // Only a student not enrolled at the diary date gets a warning; others who are not prepared
    // are skipped silently.
    if (preparo.situacao == AlunoDaDigitacao::NaoMatriculado)
        avisa(AvisoDigitacao::NaoMatriculado);
    if (preparo.situacao != AlunoDaDigitacao::Preparado) {
        avanca(); // left out without a word; nothing of the student stays pending
        return;
    }
    EditCHAMADA->setText(Q(a.chamada));
    EditNOMEALUNO->setText(Q(preparo.aluno.nomeAluno));
    LabelObs->setText(Q(preparo.aluno.observacao));
    DataSet& notas = dm_.Cds_NotasAvaliacao;
    aluno_ = true;
    // Only the chosen evaluation's box is opened, filled with the record's current mark.
    TEdit* caixa = caixaDaNota();
    caixa->setEnabled(true);
    caixa->setText(Q(textoDaNota(notas.FieldByName(campoDaNota()).value())));
    caixa->setFocus();
    caixa->selectAll();
    GradeNotas->showStudent(a.chamada);
}

// The student's record in edit; after a failed save it was posted and waits to be sent.
void TFrmDigitacaoAvaliacao::editaRegistro() {
    DataSet& notas = dm_.Cds_NotasAvaliacao;
    // A record already in edit or insert is used as it is; only a browsed one is located again and
    // put in edit.
    if (notas.state() != DataSetState::Browse)
        return;
    const AlunoDaFila& a = fila_.alunos[pos_];
    notas.locate("ID_ALUNO;CHAMADA", {Value(a.aluno), Value(a.chamada)});
    notas.edit();
}

bool TFrmDigitacaoAvaliacao::ultimo() const {
    // True on the queue's last student; for example, pos_ 9 of 10 students.
    return pos_ + 1 >= fila_.alunos.size();
}

void TFrmDigitacaoAvaliacao::avanca() {
    ++pos_;
    propoe();
}

bool TFrmDigitacaoAvaliacao::grava(bool fechaDistribuicao) {
    // Errors are shown and answered false; the posted record stays in the change log for F3 to
    // send again.
    try {
        BusyIndicator espera(LblSituacao, "Gravando no servidor, aguarde...");
        entrega_ = GravaNotas(dm_, contexto(), aBIMESTRE, fechaDistribuicao);
        return true;
    } catch (const std::exception& e) {
        Dialogs::instance().error(kTitulo, QString::fromUtf8(e.what()));
        return false;
    }
}

// After the last student: the evaluation is closed when every student still in the class has a
// closed record, and the screen goes back to the evaluation box.
void TFrmDigitacaoAvaliacao::fimDaPassagem() {
    limpaAluno();
    // The closing is tried only when a distributed record exists; otherwise nothing is saved here.
    if (LocalizaDistribuicao(dm_, contexto(), aBIMESTRE) &&
        TodosFechados(dm_.Cds_EnturmacaoAluno, dm_.Cds_NotasAvaliacao, fila_, aBIMESTRE, aDataCalendario))
        grava(true);
    PainelDigitacao->setEnabled(false);
    {
        // The signal is blocked so clearing the combo does not reload an evaluation; avaliacao()
        // then answers 0.
        const QSignalBlocker quieto(ComboBIMESTRE);
        ComboBIMESTRE->setCurrentIndex(-1);
    }
    ComboBIMESTRE->setFocus();
}

void TFrmDigitacaoAvaliacao::ActConfirmarExecute() {
    // There is nothing to confirm without an open panel, a chosen evaluation and a value.
    if (!PainelDigitacao->isEnabled() || avaliacao() == 0 || S(EditPONTOSAD->text()).empty())
        return;
    if (!aluno_) {
        // A save that failed: what was typed is sent again.
        if (isEditing() && grava(false))
            LblSituacao->setText(
                Q(entrega_ == ServerAction::Delivery::Stored
                      ? "Gravado."
                      : "Pendente: " + MotivoDaEspera(entrega_, "sem conexão, será enviado ao servidor") +
                            "."));
        return;
    }
    TEdit* caixa = caixaDaNota();
    // The mark is checked against the stored value, not the one decimal the box shows.
    const std::optional<Currency> maximo = NumeroDigitado(valorDaAvaliacao_);
    const NotaChecada c =
        ChecaNota(S(caixa->text()), poncon_, maximo, S(EditPONTOSAD->text()), digitoAvaliacao_, conceitos_);
    if (!c.aviso.empty()) {
        avisa(c.aviso);
        caixa->clear();
        caixa->setFocus();
        return;
    }
    // Declining keeps the student open, with the typed mark, for another try.
    if (!Dialogs::instance().question(kTitulo, "Confirma os dados ? ")) {
        caixa->setFocus();
        return;
    }
    const AlunoDaFila& a = fila_.alunos[pos_];
    DataSet& notas = dm_.Cds_NotasAvaliacao;
    // The record is put in edit and AnotaNota writes the mark; the post comes before grava so that
    // the change log holds it.
    editaRegistro();
    AnotaNota(dm_, contexto(), aBIMESTRE, avaliacao(), poncon_, c.nota, valorDaAvaliacao_, paraDistribuir_);
    notas.post();
    // The closing rides with the last student's save, and only when every record counts closed
    // after this post.
    const bool fecha = ultimo() && LocalizaDistribuicao(dm_, contexto(), aBIMESTRE) &&
                       TodosFechados(dm_.Cds_EnturmacaoAluno, notas, fila_, aBIMESTRE, aDataCalendario);
    // On failure pos_ is kept, so aluno_ and the box still stand for the same student.
    if (!grava(fecha)) {
        caixa->setFocus(); // the mark stays in its box and in the record, for F3 again
        return;
    }
    const std::string texto = textoDaNota(c.nota);
    GradeNotas->setMark(a.chamada, texto);
    // A delivery other than Stored waited in the journal; MotivoDaEspera gives the reason shown.
    const std::string como = entrega_ == ServerAction::Delivery::Stored
                                 ? "Nota gravada: "
                                 : "Nota pendente (" + MotivoDaEspera(entrega_) + "): ";
    LblSituacao->setText(Q(como + a.chamada + " " + a.nome + " = " + texto));
    avanca();
}

void TFrmDigitacaoAvaliacao::ActExcluirExecute() {
    DataSet& notas = dm_.Cds_NotasAvaliacao;
    // F5 does nothing unless a student is open.
    if (!aluno_)
        return;
    const AlunoDaFila& a = fila_.alunos[pos_];
    // A record that was never stored has no mark to clear: nothing is sent.
    if (notas.state() == DataSetState::Insert) {
        notas.cancel();
        avanca();
        return;
    }
    editaRegistro();
    // Only the chosen evaluation's field is cleared; the record keeps the other marks.
    notas.FieldByName(campoDaNota()).setValue(Value());
    notas.post();
    const bool fecha = ultimo() && LocalizaDistribuicao(dm_, contexto(), aBIMESTRE) &&
                       TodosFechados(dm_.Cds_EnturmacaoAluno, notas, fila_, aBIMESTRE, aDataCalendario);
    // On failure the student stays open and the list keeps the old mark.
    if (!grava(fecha))
        return;
    GradeNotas->setMark(a.chamada, "");
    LblSituacao->setText(Q("Nota excluída: " + a.chamada + " " + a.nome));
    avanca();
}

void TFrmDigitacaoAvaliacao::ActCancelarExecute() {
    DataSet& notas = dm_.Cds_NotasAvaliacao;
    // F6 has two roles: with changes in a log it drops them and fetches again; otherwise it skips
    // the open student.
    if (isEditing()) {
        // A save that failed is dropped: the records again as the server holds them.
        const ClassContext ctx = contexto();
        const LoginContext& l = ctx.login;
        const ClassSelection& s = ctx.selection;
        notas.cancel();
        // Both records are fetched in one round trip, so the server's copy replaces what failed.
        dm_.fetchTogether([&] {
            dm_.Cds_Dados_AvalicaoDistribuidaTurma(l.idEmpresa, l.idExercicio, s.idTurma, aBIMESTRE);
            dm_.Cds_Dados_NotasAvaliacao(l.idEmpresa, l.idExercicio, s.idTurma, s.idMateria, aBIMESTRE);
        });
        mostraPontos();
        mostraLista();
        // When a student was in turn, the entry moves to the next one; after the last, avanca ends
        // the pass.
        if (PainelDigitacao->isEnabled() && pos_ < fila_.alunos.size())
            avanca();
        return;
    }
    if (!aluno_)
        return;
    notas.cancel(); // the skipped student's pending record is dropped, never stored empty
    avanca();
}

void TFrmDigitacaoAvaliacao::ActSairExecute() {
    // A save that failed keeps the screen (leave() tells why); a mark only typed is dropped.
    if (!isEditing() && dm_.Cds_NotasAvaliacao.active()) {
        dm_.Cds_NotasAvaliacao.cancel();
        aluno_ = false;
    }
    leave();
}

} // namespace cadernal

/*
 * Builds the evaluation-marks dialog and passes each action to the evaluation and classroom
 * routines through the shared data module dm_. The usual path starts in FormShow, which reads the
 * year's configuration. The header then picks a class and a bimester, and F2 calls busca: it
 * clears the sheet, reads the class's lists from the server and lets remonta rebuild the grid, the
 * points boxes and the closed/launched labels. Writing actions pass segue or folhaBuscada first.
 * After writing, they either call busca again or, for releasing and closing, refresh the states in
 * place without a read. The later handlers and the cell painter depend on aLiberadoDig, set in
 * mostraSituacao, and on cores_, read from dm_.
 */
#include "evaluation/frm_notas_avaliacao.h"

#include "classroom/action_helpers.h"
#include "classroom/busy_indicator.h"
#include "classroom/class_header.h"
#include "classroom/period_rules.h"
#include "classroom/sheet_exchange.h"
#include "classroom/subject_picker.h"
#include "evaluation/entry_screen.h"
#include "evaluation/evaluation_diary.h"
#include "evaluation/evaluation_sheet.h"
#include "evaluation/frm_notas_avalicao_exclusao.h"
#include "evaluation/grid_layout.h"
#include "evaluation/marks_import.h"
#include "evaluation/points_summary.h"
#include "evaluation/sheet_builder.h"
#include "evaluation/sheet_display.h"
#include "evaluation/subject_rows.h"
#include "ui/data/data_set_model.h"
#include "ui/data/data_source.h"
#include "ui/data/db_grid.h"
#include "ui/data/flag_colours.h"
#include "ui/dialogs.h"
#include "ui/form_routines.h"
#include "ui/input_controls.h"
#include "ui/named_controls.h"
#include "ui/screen_tip.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QVBoxLayout>

#include "server/login_context.h"
#include "server/tdm.h"
#include "ui/std_text.h"

namespace cadernal {

namespace {

// Shared by the window title and every warning, question and error box raised by this form.
const QString kTitulo = "Lançamento de -[[ AVALIAÇÃO ]]";

// Every rule refusal and notice on this form is shown through here as a warning under kTitulo.
void Avisa(const std::string& text) {
    Dialogs::instance().warning(kTitulo, Q(text));
}

// "SIM" in red or "NÃO" in green.
void MostraEstado(QLabel* label, bool sim) {
    label->setText(sim ? "SIM" : "NÃO");
    label->setStyleSheet(sim ? "color: red;" : "color: rgb(0, 206, 0);");
}

} // namespace

// The actions are made before the controls because criaControles binds buttons and the popup menu
// to them. Grid styling and form colouring come last, once Chamada and every child widget exist.
TFrmNotasAvaliacao::TFrmNotasAvaliacao(TDM& dm, QWidget* owner) : OpeningDialog(owner), dm_(dm) {
    setObjectName("TFrmNotasAvaliacao");
    setWindowTitle(kTitulo);
    criaAcoes();
    criaControles();
    EstiloGrade(Chamada, "gdsGradient");
    ColoreFormulario(this);
}

// ActEntrega and ActEntregue1 run the same handler under Ctrl+T and F8. ActEntrega is handed to
// the header's picker in criaCabecalho, and ActEntregue1 to the grid's right-click menu.
void TFrmNotasAvaliacao::criaAcoes() {
    using T = TFrmNotasAvaliacao;
    ActEntrega =
        MakeAction(this, "ActEntrega", "", QKeySequence(Qt::CTRL | Qt::Key_T), &T::ActEntregaExecute);
    ActBuscaNota =
        MakeAction(this, "ActBuscaNota", "F2-&Buscar as Notas", Qt::Key_F2, &T::ActBuscaNotaExecute);
    ActLancamentoAvaliacao = MakeAction(this, "ActLancamentoAvaliacao", "F3 - Lançamento", Qt::Key_F3,
                                        &T::ActLancamentoAvaliacaoExecute);
    ActExclusaoAvaliacao = MakeAction(this, "ActExclusaoAvaliacao", "F4-Exclusão da Avaliação", Qt::Key_F4,
                                      &T::ActExclusaoAvaliacaoExecute);
    ActExclusaoMateria = MakeAction(this, "ActExclusaoMateria", "F5-Excluir a Matéria", Qt::Key_F5,
                                    &T::ActExclusaoMateriaExecute);
    ActLiberacaoLancamento = MakeAction(this, "ActLiberacaoLancamento", "F6-Liberação do Lançamento",
                                        Qt::Key_F6, &T::ActLiberacaoLancamentoExecute);
    ActFecharLancamento = MakeAction(this, "ActFecharLancamento", "F7-Fechar Digitação", Qt::Key_F7,
                                     &T::ActFecharLancamentoExecute);
    ActEntregue1 =
        MakeAction(this, "ActEntregue1", "Tela de Digitação de Notas", Qt::Key_F8, &T::ActEntregaExecute);
    ActImpressao = MakeAction(this, "ActImpressao", "F9 - Impressão", Qt::Key_F9, &T::ActImpressaoExecute);
    ActSair = MakeAction(this, "ActSair", "F10-&Sair", Qt::Key_F10, &T::ActSairExecute);
    ActAvaliacaoDistribuida =
        MakeAction(this, "ActAvaliacaoDistribuida", "Lançamento de Avaliação",
                   QKeySequence(Qt::CTRL | Qt::Key_A), &T::ActAvaliacaoDistribuidaExecute);
    ActExportarCsv = MakeAction(this, "ActExportarCsv", "Ctrl+S - Exportar Planilha (CSV)",
                                QKeySequence(Qt::CTRL | Qt::Key_S), &T::ActExportarCsvExecute);
    ActImportarCsv = MakeAction(this, "ActImportarCsv", "Ctrl+I - Importar Notas (CSV)",
                                QKeySequence(Qt::CTRL | Qt::Key_I), &T::ActImportarCsvExecute);
}

QWidget* TFrmNotasAvaliacao::criaCabecalho() {
    Cabecalho = new ClassHeader(dm_, this, HeaderKind::Evaluation);
    // Copies the header's control pointers into this form's HeaderControls base. That copy is how
    // BitBtn4, EditIDTURMA, ComboBIMESTRE and the class labels used throughout this form get set,
    // so nothing may touch them before this line.
    HeaderControls::operator=(*Cabecalho);
    SetBalloonHint(BitBtn4, "BUSCAR:|Buscar a turma|0");
    // Entering the class box or the bimester list empties the sheet fetched for the last choice.
    Cabecalho->connectPicker(ActEntrega, this, [this] { LimpaFolha(); });
    connect(Cabecalho, &ClassHeader::periodEntered, this, [this] { LimpaFolha(); });
    Label13 = NamedLabel("Label13", Cabecalho);
    Label14 = NamedLabel("Label14", Cabecalho);
    BotaoAcessar = MakeButton(ActBuscaNota, "BotaoAcessar", Cabecalho, "F2-&Busca Avaliação");
    SetBalloonHint(BotaoAcessar, "BUSCAR AS NOTAS:|Mostrar a Lista da Avaliação da Matéria ...|0");
    BitSair = MakeButton(ActSair, "BitSair", Cabecalho);
    SetBalloonHint(BitSair, "SAIR:|Sair do Formulário ..|0");
    QGridLayout* g = Cabecalho->Grade;
    // Adds to the header's own grid: the two state labels go in column 4 beside their captions,
    // and the fetch and exit buttons go on row 4 to the left.
    g->addWidget(new QLabel("Fechado a [[ DIGITAÇÃO ]]:", Cabecalho), 3, 3);
    g->addWidget(Label13, 3, 4);
    g->addWidget(new QLabel("Já Lançado no [[ CANHOTO ]]:", Cabecalho), 4, 3);
    g->addWidget(Label14, 4, 4);
    g->addWidget(BotaoAcessar, 4, 1);
    g->addWidget(BitSair, 4, 2);
    return Cabecalho;
}

QWidget* TFrmNotasAvaliacao::criaPainelDados() {
    PainelDados = new QWidget(this);
    PainelDados->setObjectName("PainelDados");
    EditTP = NamedEdit("EditTP", PainelDados, true);
    EditPD = NamedEdit("EditPD", PainelDados, true);
    EditPF = NamedEdit("EditPF", PainelDados, true);
    EditPERCENTUAL = NamedEdit("EditPERCENTUAL", PainelDados, true);
    ComboFECHADO = new TComboBox(PainelDados);
    ComboFECHADO->setObjectName("ComboFECHADO");
    // Index 0 is "NÃO" and index 1 is "SIM"; mostraSituacao relies on this order when it sets the
    // index from the closed flag.
    ComboFECHADO->addItems({"NÃO", "SIM"});
    auto* l = new QHBoxLayout(PainelDados);
    // Each caption is laid out just before its box, all on one row, in the order of this table.
    const std::pair<const char*, QWidget*> caixas[] = {{"Nota para Distribuir:", EditTP},
                                                       {"Nota Distribuida:", EditPD},
                                                       {"Nota a Distribuir:", EditPF},
                                                       {"Perc.:", EditPERCENTUAL},
                                                       {"Fechado:", ComboFECHADO}};
    for (const auto& [rotulo, caixa] : caixas) {
        l->addWidget(new QLabel(rotulo, PainelDados));
        l->addWidget(caixa);
    }
    return PainelDados;
}

// Row 0 holds the title across both columns. Evaluation n sits on row n and in array slot n - 1,
// so the close button lands on row kAvaliacoes + 1, under the last pair.
QWidget* TFrmNotasAvaliacao::criaPainelAvaliacoes() {
    PainelAvaliacoesdistribuida = new QWidget(this);
    PainelAvaliacoesdistribuida->setObjectName("PainelAvaliacoesdistribuida");
    auto* g = new QGridLayout(PainelAvaliacoesdistribuida);
    g->addWidget(new QLabel("AVALIAÇÕES DISTRIBUIDAS", PainelAvaliacoesdistribuida), 0, 0, 1, 2);
    for (int n = 1; n <= kAvaliacoes; ++n) {
        LblNota[n - 1] = NamedLabel(QString("LblNota%1").arg(n), PainelAvaliacoesdistribuida);
        EditNOTA[n - 1] = NamedEdit(QString("EditNOTA%1").arg(n), PainelAvaliacoesdistribuida, true);
        g->addWidget(LblNota[n - 1], n, 0);
        g->addWidget(EditNOTA[n - 1], n, 1);
    }
    BotaoFechar = new QPushButton("Fechar", PainelAvaliacoesdistribuida);
    BotaoFechar->setObjectName("BotaoFechar");
    // Closing only hides the panel; its names and values stay until ActAvaliacaoDistribuidaExecute
    // fills them again.
    connect(BotaoFechar, &QPushButton::clicked, PainelAvaliacoesdistribuida, &QWidget::hide);
    g->addWidget(BotaoFechar, kAvaliacoes + 1, 1);
    return PainelAvaliacoesdistribuida;
}

void TFrmNotasAvaliacao::criaControles() {
    // The grid reads the shared Cds_DigitacaoNotaAvaliacao dataset through this source. The sheet
    // on screen is therefore whatever that dataset holds after busca, remonta or LimpaFolha.
    DataDigitacaoNotas = new DataSource(&dm_.Cds_DigitacaoNotaAvaliacao, this);
    // Starts with the point ("P") layout. remonta swaps in the layout for the subject's PONCON
    // type once a sheet has been read.
    Chamada = MakeGrid(this, "Chamada", DataDigitacaoNotas, MontaGrid_Avaliacao("P"));
    // pintaCelula reddens the marks that CelulaVermelha flags against cores_; the second drawer
    // colours the FECHADO and LANCADO flag columns.
    Chamada->addCellDrawer([this](QStyleOptionViewItem& o, const GridCell& c) { pintaCelula(o, c); });
    Chamada->addCellDrawer(FlagColours({"FECHADO", "LANCADO"}, FlagRule::GreenWhenOne));
    // A double-click on a row leads to the per-student release in ChamadaDblClick, run through
    // RunGuarded under the form's title.
    connect(Chamada, &DBGrid::recordDoubleClicked, this,
            [this] { RunGuarded(kTitulo, [&] { ChamadaDblClick(); }); });
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PopupMenu1->addAction(ActAvaliacaoDistribuida);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ActEntregue1);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ActExportarCsv);
    PopupMenu1->addAction(ActImportarCsv);
    Chamada->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as the grid, customContextMenuRequested reports the position in
    // viewport coordinates, so the position is mapped from the viewport to open the menu at the
    // click.
    connect(Chamada, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(Chamada->viewport()->mapToGlobal(p)); });

    auto* legenda = new QHBoxLayout;
    legenda->addWidget(new QLabel("Clicar o Mouse no botão direita para ver OUTROS MENU", this));
    legenda->addWidget(new QLabel("FH - FECHADO O LANÇAMENTO TOTAL DE PONTOS", this));
    legenda->addWidget(new QLabel("LC - SE JÁ LANÇADO A AVALIAÇÃO NO CANHOTO", this));
    auto* extras = new QHBoxLayout;
    // One "Extra n" label per evaluation. FormShow hides them all, and mostraPontos shows only
    // those for the numbers AvaliacoesExtras returns.
    for (int n = 1; n <= kAvaliacoes; ++n) {
        LblExtra[n - 1] = NamedLabel(QString("LblExtra%1").arg(n), this, QString("Extra %1").arg(n));
        extras->addWidget(LblExtra[n - 1]);
    }
    extras->addStretch();

    BotaoConfirmar = MakeButton(ActLancamentoAvaliacao, "BotaoConfirmar", this);
    BotaoCancelar = MakeButton(ActExclusaoAvaliacao, "BotaoCancelar", this);
    BotaoExcluir = MakeButton(ActExclusaoMateria, "BotaoExcluir", this);
    BitBtn2 = MakeButton(ActLiberacaoLancamento, "BitBtn2", this, "F6 - Liberação");
    BitBtn3 = MakeButton(ActFecharLancamento, "BitBtn3", this);
    BotaoConteudo = MakeButton(ActImpressao, "BotaoConteudo", this);
    SetBalloonHint(BotaoConfirmar,
                   "LANÇAMENTO|Este Botão chama a tela para o Lançamento de Avaliação !!!...|0");
    SetBalloonHint(BotaoCancelar, "EXCLUSÃO:|Chama a Tela para Escolher qual a Avaliação a Excluir !!!...|0");
    SetBalloonHint(BotaoExcluir,
                   "EXCLUIR A MATÉRIA:|Este botão Exclui as Avaliações de todo o Bimestre !!!...|0");
    SetBalloonHint(BitBtn2,
                   "LIBERAÇÃO:|Libera para fazer as correções na Matéria e exclui a nota final do boletim "
                   "!!!...|0");
    SetBalloonHint(BitBtn3, "FECHAR DIGITAÇÃO:|Fecha para conseguir fazer o fechamento para o Boletim ...|0");
    SetBalloonHint(BotaoConteudo, "IMPRESSÃO:|Emissão do diário de avaliação do(a) professor(a)|0");
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BotaoConfirmar, BotaoCancelar, BotaoExcluir, BitBtn2, BitBtn3, BotaoConteudo})
        botoes->addWidget(b);
    LblSituacao = NamedLabel("LblSituacao", this);

    auto* corpo = new QHBoxLayout;
    corpo->addWidget(Chamada, 1);
    corpo->addWidget(criaPainelAvaliacoes());
    auto* layout = new QVBoxLayout(this);
    // criaCabecalho runs here, after the grid and panels are built; the header controls copied in
    // from the base exist only from this point on.
    layout->addWidget(criaCabecalho());
    layout->addLayout(corpo, 1);
    layout->addLayout(extras);
    layout->addWidget(criaPainelDados());
    layout->addLayout(legenda);
    layout->addWidget(LblSituacao);
    layout->addLayout(botoes);
    resize(1000, 680);
}

// Each showing starts blank: both panels are hidden, the points summary is disabled, and the sheet
// and class fields are cleared before the year's configuration and concepts are read in one batch.
void TFrmNotasAvaliacao::FormShow() {
    PainelAvaliacoesdistribuida->hide();
    for (QLabel* l : LblExtra)
        l->hide();
    PainelDados->setEnabled(false);
    LimpaFolha();
    limpaClasse();
    const LoginContext& l = Login();
    dm_.fetchTogether([&] {
        dm_.Cds_Dados_ConfiguracaodoAno(l.idEmpresa, l.idExercicio);
        dm_.Cds_Dados_Conceitos(l.idEmpresa, l.idExercicio);
    });
    // Read after the batch above, so the colour rules reflect the configuration just fetched into
    // dm_.
    cores_ = LeCoresDasNotas(dm_);
    EditIDTURMA->setFocus();
    // The sheet is fetched at once only when PeriodoBimestral accepts aBIMESTRE and a class is
    // already selected (idTurma above 0). Otherwise the teacher starts from the class box.
    if (PeriodoBimestral(aBIMESTRE) && Selecao().idTurma > 0) {
        mostraTurma(aBIMESTRE);
        // Handed a bimester that owes marks: its sheet at once, the students without them in sight.
        ActBuscaNotaExecute();
    }
}

// Built anew on every call, so it carries the current login and whatever class the header holds at
// that moment.
ClassContext TFrmNotasAvaliacao::contexto() const {
    return ClassContext{Login(), Selecao()};
}

// The code comes from the list position through CodigoBimestre; ActBuscaNotaExecute treats an
// empty code as no bimester chosen.
std::string TFrmNotasAvaliacao::bimestre() const {
    return CodigoBimestre(ComboBIMESTRE->currentIndex());
}

// Gives the subject's PONCON code when LocalizaMateria finds the subject, or an empty string when
// it does not. Callers compare the result with "P" and "C", so an empty code shows as FREQUÊNCIA
// in mostraSituacao and is refused by ActAvaliacaoDistribuidaExecute.
std::string TFrmNotasAvaliacao::poncon() {
    return LocalizaMateria(dm_, contexto()) ? dm_.Cds_MateriaProfessorA.FieldByName("PONCON").asString()
                                            : std::string();
}

// A sheet counts as fetched when its dataset is active, even when it has no rows.
bool TFrmNotasAvaliacao::folhaAberta() const {
    return dm_.Cds_DigitacaoNotaAvaliacao.active();
}

bool TFrmNotasAvaliacao::folhaBuscada() const {
    if (!folhaAberta())
        Avisa(AvisoAvaliacao::BuscarAntes);
    return folhaAberta();
}

void TFrmNotasAvaliacao::LimpaFolha() {
    Limpa_NotasAvaliacaodaTurma(dm_);
}

// Clears only the visible class and points fields; the class selection held by the header is not
// touched here.
void TFrmNotasAvaliacao::limpaClasse() {
    EditIDTURMA->clear();
    for (QLabel* label : {LabelPROF1, LabelSERIE, LabelCURSO, LblMateria, LblTIPONOTA})
        label->clear();
    for (TEdit* e : {EditTP, EditPD, EditPF})
        e->clear();
}

// The picker runs modally in its own scope, so it is destroyed before mostraTurma reads the
// selection it left. The form then stands on bimester "1".
void TFrmNotasAvaliacao::ActEntregaExecute() {
    LimpaFolha();
    {
        TFrmMateriaProfessorA picker(dm_, this);
        picker.exec();
    }
    mostraTurma("1");
}

// The class selection's header and bimester list, standing on bimester `codigo` ("1" to "4").
void TFrmNotasAvaliacao::mostraTurma(const std::string& codigo) {
    // When carregaSelecao refuses, the bimester list stays as it was.
    if (!carregaSelecao(codigo))
        return;
    ComboBIMESTRE->clear();
    for (const std::string& item : ListaBimestresAvaliacao(Selecao().quantBim))
        ComboBIMESTRE->addItem(Q(item));
    // The code's first character gives the list index: "1" gives 0 and "3" gives 2. When the class
    // has fewer bimesters, the last entry is taken: code "4" with three entries gives 3, which
    // becomes 2. With an empty list the index is -1 and nothing is selected.
    const int indice = codigo[0] - '1';
    ComboBIMESTRE->setCurrentIndex(indice < ComboBIMESTRE->count() ? indice : ComboBIMESTRE->count() - 1);
    ComboBIMESTRE->setFocus();
}

// Refuses an unset class (idTurma below 1), warns, and sends the teacher back to the class box.
// Otherwise it reads the class's lessons and the bimester's distributed evaluations in one batch,
// then shows the states from them.
bool TFrmNotasAvaliacao::carregaSelecao(const std::string& codigo) {
    const ClassSelection& s = Selecao();
    if (s.idTurma < 1) {
        Avisa(AvisoAvaliacao::TurmaNaoEncontrada);
        EditIDTURMA->clear();
        EditIDTURMA->setFocus();
        return false;
    }
    const LoginContext& l = Login();
    dm_.fetchTogether([&] {
        dm_.Cds_Dados_AulasTurma(l.idEmpresa, l.idExercicio, s.idTurma);
        dm_.Cds_Dados_AvalicaoDistribuidaTurma(l.idEmpresa, l.idExercicio, s.idTurma, codigo);
    });
    mostraSituacao(codigo);
    return true;
}

// Refreshes the header, the mark type, the pass percentage and both state labels for bimester
// codigo. It also records aLiberadoDig, which segue and the print read later.
void TFrmNotasAvaliacao::mostraSituacao(const std::string& codigo) {
    Cabecalho->showSelection();
    const std::string tipo = poncon();
    LblTIPONOTA->setText(tipo == "P" ? "PONTO" : tipo == "C" ? "CONCEITO" : "FREQUÊNCIA");
    cores_ = LeCoresDasNotas(dm_);
    // Two decimals and a percent sign: a percentual of 60 shows as "60.00%".
    EditPERCENTUAL->setText(QString::asprintf("%.2f%%", cores_.percentual.toDouble()));
    const SituacaoDistribuicao d = LeSituacaoDistribuicao(dm_, contexto(), codigo);
    aLiberadoDig = d.liberadoDig() ? 1 : 0;
    MostraEstado(Label13, d.fechado);
    MostraEstado(Label14, d.lancado);
    // With no distribution record the combo shows no item (-1). Otherwise it shows "SIM" (1) when
    // the bimester is closed and "NÃO" (0) when it is open.
    ComboFECHADO->setCurrentIndex(d.existe ? (d.fechado ? 1 : 0) : -1);
}

// Fills the three point boxes, then shows only the extra labels listed by AvaliacoesExtras. Those
// numbers are 1-based, so evaluation 1 shows LblExtra[0].
void TFrmNotasAvaliacao::mostraPontos(const std::string& codigo) {
    const ClassContext ctx = contexto();
    const PontosdaAvaliacao p = Monta_PontosdaAvaliacao(dm_, ctx, codigo);
    EditTP->setText(Q(p.TP));
    EditPD->setText(Q(p.PD));
    EditPF->setText(Q(p.PF));
    for (QLabel* l : LblExtra)
        l->hide();
    for (int n : AvaliacoesExtras(dm_, ctx, codigo))
        LblExtra[n - 1]->show();
}

// The sheet as the lists read stand: the grid's columns and titles, the points, the states.
void TFrmNotasAvaliacao::remonta() {
    // Rebuilds from the lists already loaded in dm_, so it must follow a read by busca or the
    // import's local update.
    const std::string codigo = bimestre();
    const ClassContext ctx = contexto();
    // The entries that Monta_NotasAvaliacaoLida passes over are collected here, and their notice
    // is shown last, once the grid is complete.
    const ChamadasIgnoradas ignoradas = Monta_NotasAvaliacaoLida(dm_, ctx, codigo);
    FormataCasasDaFolha(dm_);
    mostraSituacao(codigo);
    // Titles are set after this call, onto the fresh columns for the subject's type.
    Chamada->setColumns(MontaGrid_Avaliacao(poncon()));
    const std::array<std::string, kAvaliacoes> nomes = NomesDasAvaliacoes(dm_, ctx, codigo);
    // Evaluation n's title sits in column 3 + 2(n - 1), that is 3, 5, 7 and so on, every other
    // column. An empty name keeps the layout's default title.
    for (int n = 1; n <= kAvaliacoes; ++n)
        if (!nomes[n - 1].empty())
            Chamada->setColumnTitle(3 + 2 * (n - 1), Q(nomes[n - 1])); // the evaluation's "Av. n"
    mostraPontos(codigo);
    // The cursor moves to the first row before the grid takes focus.
    dm_.Cds_DigitacaoNotaAvaliacao.first();
    Chamada->setFocus();
    if (!ignoradas.aviso().empty())
        Avisa(ignoradas.aviso());
}

// The sheet is cleared first, so a failed read leaves no sheet from an earlier choice. The busy
// indicator lives only for the read, so the status line is freed before remonta runs.
void TFrmNotasAvaliacao::busca() {
    LimpaFolha();
    {
        BusyIndicator espera(LblSituacao, "Buscando as notas no servidor, aguarde...");
        dm_.fetchTogether([&] { Leituras_NotasAvaliacaodaTurma(dm_, contexto(), bimestre()); });
    }
    remonta();
}

// Checks run in order: the class box text, the bimester code, then a resolved class. The first two
// only move focus; only an unresolved class gets a warning.
void TFrmNotasAvaliacao::ActBuscaNotaExecute() {
    if (EditIDTURMA->text().trimmed().isEmpty()) {
        EditIDTURMA->setFocus();
        return;
    }
    if (bimestre().empty()) {
        ComboBIMESTRE->setFocus();
        return;
    }
    if (Selecao().idTurma < 1) {
        Avisa(AvisoAvaliacao::TurmaNaoEncontrada);
        return;
    }
    busca();
}

// Both normal and highlighted text turn red, so a flagged mark stays red on the selected row.
void TFrmNotasAvaliacao::pintaCelula(QStyleOptionViewItem& option, const GridCell& cell) const {
    if (CelulaVermelha(cores_, cell)) {
        option.palette.setColor(QPalette::Text, Qt::red);
        option.palette.setColor(QPalette::HighlightedText, Qt::red);
    }
}

// Only point ("P") and concept ("C") subjects have distributed evaluations to show. For any other
// type the panel is left as it was and stays hidden or shown as before.
void TFrmNotasAvaliacao::ActAvaliacaoDistribuidaExecute() {
    const std::string tipo = poncon();
    if (tipo != "P" && tipo != "C")
        return;
    const std::array<AvaliacaoNoPainel, kAvaliacoes> linhas =
        AvaliacoesDoPainel(dm_, contexto(), bimestre(), tipo);
    // Every one of the rows is overwritten, including those AvaliacoesDoPainel returns without an
    // evaluation.
    for (int n = 0; n < kAvaliacoes; ++n) {
        LblNota[n]->setText(Q(linhas[n].nome));
        EditNOTA[n]->setText(Q(linhas[n].valor));
    }
    PainelAvaliacoesdistribuida->show();
}

// The checks of F3, F4 and F5 over the sheet as it stands; a refusal is told.
bool TFrmNotasAvaliacao::segue(TeclaAvaliacao tecla) {
    // Entry being open is taken from aLiberadoDig as the last mostraSituacao set it. The warning
    // depends only on r.aviso and the result only on r.segue, so a refusal can come without a
    // notice.
    const Recusa r = ChecaTecla(tecla, LeEstadoDaFolha(dm_, contexto(), bimestre(), aLiberadoDig == 1));
    if (!r.aviso.empty())
        Avisa(r.aviso);
    return r.segue;
}

// The sheet is read again whenever an open sheet has rows, even when the check refused. A closed
// or empty sheet is left alone.
void TFrmNotasAvaliacao::ActLancamentoAvaliacaoExecute() {
    const bool segue = this->segue(TeclaAvaliacao::Lancamento);
    if (segue)
        AbreDigitacaoAvaliacao(dm_, this, dm_.Cds_MateriaProfessorA.FieldByName("FATORNOTA").asCurrency(),
                               bimestre());
    if (folhaAberta() && !dm_.Cds_DigitacaoNotaAvaliacao.isEmpty())
        busca();
}

// The deletion dialog is destroyed before busca reads again, so the sheet shows the bimester as
// the server holds it, whether or not anything was deleted.
void TFrmNotasAvaliacao::ActExclusaoAvaliacaoExecute() {
    if (!segue(TeclaAvaliacao::Exclusao))
        return;
    {
        TFrmNotasAvalicaoExclusao exclusao(dm_, this, contexto(), bimestre());
        exclusao.exec();
    }
    busca();
}

// Needs both the rule check and an explicit yes naming the bimester. On a server error the sheet
// is cleared before the error is shown, and no read follows.
void TFrmNotasAvaliacao::ActExclusaoMateriaExecute() {
    if (!segue(TeclaAvaliacao::ExclusaoMateria))
        return;
    if (!Dialogs::instance().question(kTitulo,
                                      "Atenção, Confirma a Exclusão da Avaliação da Matéria\ndo [[ " +
                                          ComboBIMESTRE->currentText() + " ]] Bimestre ( Sim / Não ) ?"))
        return;
    try {
        BusyIndicator espera(LblSituacao, "Excluindo no servidor, aguarde...");
        ExcluiAvaliacoesdaMateria(dm_, contexto(), bimestre());
    } catch (const std::exception& e) {
        LimpaFolha();
        Dialogs::instance().error(kTitulo, QString::fromUtf8(e.what()));
        return;
    }
    busca();
}

// Shared by F6, F7 and the double-click: leitura selects what LeParaLiberacao checks and whether
// the closing checks run, and escrita is the write to perform.
void TFrmNotasAvaliacao::liberaOuFecha(LeituraLiberacao leitura, const char* pergunta, const char* feito,
                                       void (*escrita)(TDM&, const ClassContext&, const std::string&)) {
    if (!folhaBuscada())
        return;
    const ClassContext ctx = contexto();
    const std::string codigo = bimestre();
    {
        BusyIndicator espera(LblSituacao, "Consultando o servidor, aguarde...");
        // LiberadoL keeps this answer after the method returns, including on the refusals below.
        LiberadoL = LeParaLiberacao(dm_, ctx, codigo, leitura);
    }
    // A false answer stops here with the locked notice; nothing is asked or written.
    if (!LiberadoL) {
        Avisa(AvisoAvaliacao::Travado);
        return;
    }
    if (leitura == LeituraLiberacao::Fechamento) {
        if (dm_.Cds_NotasAvaliacao.isEmpty())
            return; // nothing typed: nothing to close
        // RecusaDoFechamento gives the reason closing is refused, or empty when it may go ahead.
        const std::string recusa = RecusaDoFechamento(dm_, ctx, codigo);
        if (!recusa.empty()) {
            Avisa(recusa);
            return;
        }
    }
    if (!Dialogs::instance().question(kTitulo, pergunta))
        return;
    try {
        BusyIndicator espera(LblSituacao, "Gravando no servidor, aguarde...");
        escrita(dm_, ctx, codigo);
    } catch (const std::exception& e) {
        // A failed write clears the sheet, so nothing on screen shows a state the write may not
        // have reached; F2 reads it again.
        LimpaFolha();
        Dialogs::instance().error(kTitulo, QString::fromUtf8(e.what()));
        return;
    }
    // No server read follows: the states are updated in the loaded lists for codigo, the labels
    // and points are redrawn from them, and the status line says what was done.
    AtualizaEstadosdaFolha(dm_, codigo);
    mostraSituacao(codigo);
    mostraPontos(codigo);
    LblSituacao->setText(Q(std::string(feito)));
}

void TFrmNotasAvaliacao::ActFecharLancamentoExecute() {
    liberaOuFecha(LeituraLiberacao::Fechamento, "Atenção, Confirma o fechamento do Bimestre ou Etapa ?",
                  "Digitação do bimestre fechada.", &FechaDigitacao);
}

void TFrmNotasAvaliacao::ActLiberacaoLancamentoExecute() {
    liberaOuFecha(LeituraLiberacao::Bimestre, "Confirma a Exclusão do Fechamento ? ", "Bimestre liberado.",
                  &LiberaBimestre);
}

void TFrmNotasAvaliacao::ChamadaDblClick() {
    // A roll number nobody holds has nothing to release.
    if (!folhaAberta() || dm_.Cds_DigitacaoNotaAvaliacao.isEmpty() ||
        dm_.Cds_DigitacaoNotaAvaliacao.FieldByName("ID_ALUNO").isNull())
        return;
    liberaOuFecha(LeituraLiberacao::Aluno, "Confirma a Exclusão do Fechamento do(a) Aluno(a) ? ",
                  "Aluno(a) liberado(a).", &LiberaAluno);
}

void TFrmNotasAvaliacao::ActImpressaoExecute() {
    if (!folhaBuscada())
        return;
    if (dm_.Cds_DigitacaoNotaAvaliacao.isEmpty())
        return;
    // The sheet's read holds every list the diary prints from: nothing more is read.
    const ClassContext ctx = contexto();
    // conferencia is set while entry is still open (aLiberadoDig non-zero). The diary goes out
    // through NaVisualizacao for this form.
    ImprimeDiarioAvaliacao(dm_, ctx,
                           {.bimestre = bimestre(),
                            .nomeProfessor = ctx.login.nomeProfessor,
                            .conferencia = aLiberadoDig != 0,
                            .pastaDoPrograma = QCoreApplication::applicationDirPath()},
                           NaVisualizacao(this));
}

// The columns come from the grid's model, so the file follows the layout remonta last set. The
// decimal separator follows the user's settings through VirgulaDecimal.
void TFrmNotasAvaliacao::ActExportarCsvExecute() {
    if (!folhaBuscada())
        return;
    const ClassSelection& s = Selecao();
    ExportaPlanilha(
        this, kTitulo, arquivosCsv,
        {QString("Turma %1").arg(s.idTurma), Q(s.materia), ComboBIMESTRE->currentText(), "Avaliações"},
        PlanilhaDaFolha(dm_.Cds_DigitacaoNotaAvaliacao, Chamada->dataModel()->columns(),
                        VirgulaDecimal(QSettings())));
}

// Imports take the same check as F3, since they write marks just as the entry screen does.
void TFrmNotasAvaliacao::ActImportarCsvExecute() {
    if (!segue(TeclaAvaliacao::Lancamento))
        return;
    const ClassContext ctx = contexto();
    const std::string codigo = bimestre();
    // importacao, enviada and entrega are filled by the two callbacks and read after
    // ImportaPlanilha returns, to choose how the sheet is refreshed.
    ImportacaoDasNotas importacao;
    bool enviada = false;
    ServerAction::Delivery entrega = ServerAction::Delivery::Stored;
    const bool gravada = ImportaPlanilha(
        this, kTitulo, arquivosCsv,
        [&](const CsvRows& linhas) {
            // The whole import is kept for the write step, and only its preview is handed back for
            // display.
            importacao = PreviaDasNotas(dm_, ctx, codigo, linhas, VirgulaDecimal(QSettings()));
            return importacao.previa;
        },
        [&] {
            // Set before the write, so it records that the write step was reached whatever its
            // outcome.
            enviada = true;
            BusyIndicator espera(LblSituacao, "Gravando no servidor, aguarde...");
            entrega = GravaImportacaoDasNotas(dm_, ctx, codigo, importacao);
            return ImportacaoGravada(int(importacao.notas.size()), entrega);
        });
    if (entrega != ServerAction::Delivery::Stored) {
        // Kept in the journal: the sheet shows the marks as kept, without asking the server.
        remonta();
        // Repeats on the status line the same message ImportacaoGravada gave for the write.
        LblSituacao->setText(Q(ImportacaoGravada(int(importacao.notas.size()), entrega)));
    } else if (gravada) {
        busca(); // the sheet as the server holds it now
    } else if (enviada) {
        LimpaFolha(); // its records were dropped with the file's values: F2 reads them again
    }
}

// Closes the dialog as accepted; nothing is written here.
void TFrmNotasAvaliacao::ActSairExecute() {
    accept();
}

} // namespace cadernal

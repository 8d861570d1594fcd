/*
 * Builds the bimester closing dialog: a bimester combo, a grid of the closing list whose flag
 * columns are coloured green or red, a progress box, and F2/F10 actions. FormShow reads the year's
 * configuration to set the closing mode shown in Label5. Picking a bimester rebuilds the list
 * through ClosingReads and Monta_DadosTemp, which also refreshes that mode. F2 asks for
 * confirmation, disables itself, and runs fecha. fecha picks the eligible subjects, prepares a
 * preview while reporting progress, shows it in TFrmPreviaFechamento, stores it on acceptance, and
 * refreshes the list; a scope guard then re-enables F2 and clears the progress box.
 */
#include "evaluation/frm_fechamento_avaliacao.h"

#include "classroom/action_helpers.h"
#include "evaluation/closing_list.h"
#include "evaluation/frm_previa_fechamento.h"
#include "server/login_context.h"
#include "server/tdm.h"
#include "ui/data/data_source.h"
#include "ui/data/db_grid.h"
#include "ui/data/flag_colours.h"
#include "ui/data/grid_cell.h"
#include "ui/dialogs.h"
#include "ui/form_routines.h"
#include "ui/input_controls.h"
#include "ui/screen_tip.h"
#include "ui/std_text.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

namespace cadernal {

namespace {

// Used as the title of every warning, question and guarded run in this dialog, and as the window
// title.
const QString kTitulo = "Fechamento de Avaliação";

} // namespace

// The actions are made before criaControles because MakeButton there binds BotaoFechamento and
// BotaoSair to ActFechamento and ActSair, which must already exist.
TFrmFechamentoAvaliacao::TFrmFechamentoAvaliacao(TDM& dm, QWidget* owner) : OpeningDialog(owner), dm_(dm) {
    setObjectName("TFrmFechamentoAvaliacao");
    setWindowTitle(kTitulo);
    ActFechamento =
        MakeAction(this, "ActFechamento", "F2 - Fechamento", Qt::Key_F2, [this] { ActFechamentoExecute(); });
    ActSair = MakeAction(this, "ActSair", "F10 - &Sair", Qt::Key_F10, [this] { ActSairExecute(); });
    criaControles();
    EstiloGrade(DBGrid1, "gdsGradient");
    ColoreFormulario(this);
}

void TFrmFechamentoAvaliacao::criaControles() {
    ComboBIMESTRE = new TComboBox(this);
    ComboBIMESTRE->setObjectName("ComboBIMESTRE");
    ComboBIMESTRE->addItems(
        {"1º Bimestre ou Trimestre", "2º Bimestre ou Trimestre", "3º Bimestre ou Trimestre", "4º Bimestre"});
    // With no item chosen, bimestre() returns an empty string, so montaLista and F2 do nothing
    // until the teacher picks one. The index is set before the connect below, so this reset does
    // not fire montaLista.
    ComboBIMESTRE->setCurrentIndex(-1);
    SetBalloonHint(ComboBIMESTRE, "ESCOLHER:|Escolher o Bimestre para fechar |0");
    // RunGuarded runs montaLista under the dialog's title, so a failure while building the list is
    // handled there and does not escape the combo's signal.
    connect(ComboBIMESTRE, &QComboBox::currentIndexChanged, this,
            [this] { RunGuarded(kTitulo, [this] { montaLista(); }); });
    Label5 = new QLabel(this);
    Label5->setObjectName("Label5");
    // Cds_DadosTemp is opened before the DataSource and grid are bound to it.
    AbreDadosTemp(Cds_DadosTemp);
    DataDadosTemp = new DataSource(&Cds_DadosTemp, this);
    DBGrid1 = MakeGrid(this, "DBGrid1", DataDadosTemp,
                       {{"Código", "ID_TURMA", 50},
                        {"Sala", "SALA", 50},
                        {"Cód. Mat.", "ID_MATERIA", 60},
                        {"Matéria", "MATERIA", 200},
                        {"Série", "SERIE", 120},
                        {"Bim.", "BIMESTRE", 40},
                        {"A. P.", "AULASPENDENTE", 45},
                        {"F. F.", "FECHADOFALTA", 45},
                        {"F. N.", "FECHADO", 45},
                        {"Lanç.", "LANCADO", 45}});
    DBGrid1->addCellDrawer([this](QStyleOptionViewItem& o, const GridCell& c) { pintaCelula(o, c); });
    SetBalloonHint(DBGrid1, "GRADE:|Somente vai fazer o FECHAMENTO o que estiver FECHADO !!!...|0");
    GroupBox1 = new QGroupBox(kGerando, this);
    GroupBox1->setObjectName("GroupBox1");
    LblTurma = new QLabel(GroupBox1);
    LblTurma->setObjectName("LblTurma");
    LblAluno = new QLabel(GroupBox1);
    LblAluno->setObjectName("LblAluno");
    BarraProgresso = new QProgressBar(GroupBox1);
    BarraProgresso->setObjectName("BarraProgresso");
    auto* progresso = new QGridLayout(GroupBox1);
    progresso->addWidget(new QLabel("Turma:", GroupBox1), 0, 0);
    progresso->addWidget(LblTurma, 0, 1);
    progresso->addWidget(LblAluno, 0, 2);
    progresso->addWidget(BarraProgresso, 1, 0, 1, 3);
    BotaoFechamento = MakeButton(ActFechamento, "BotaoFechamento", this);
    SetBalloonHint(
        BotaoFechamento,
        "FECHAMENTO:|Este Fechamento irá pegar as Notas e Avaliações e gerar a Nota do bimestre ...|0");
    BotaoSair = MakeButton(ActSair, "BotaoSair", this);
    SetBalloonHint(BotaoSair, "SAIR:|Sair do Formulário ...|0");

    auto* cabecalho = new QHBoxLayout;
    cabecalho->addWidget(new QLabel("Bimestre:", this));
    cabecalho->addWidget(ComboBIMESTRE);
    cabecalho->addWidget(Label5, 1);
    auto* legenda = new QHBoxLayout;
    legenda->addWidget(new QLabel("F. F.: Fechado Falta", this));
    legenda->addWidget(new QLabel("F. N.: Fechado NOTA", this));
    legenda->addStretch();
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(GroupBox1, 1);
    botoes->addWidget(BotaoFechamento);
    botoes->addWidget(BotaoSair);
    auto* l = new QVBoxLayout(this);
    l->addLayout(cabecalho);
    l->addWidget(DBGrid1, 1);
    l->addLayout(legenda);
    l->addLayout(botoes);
    resize(900, 560);
}

void TFrmFechamentoAvaliacao::FormShow() {
    limpaProgresso();
    const LoginContext& l = Login();
    dm_.Cds_Dados_ConfiguracaodoAno(l.idEmpresa, l.idExercicio);
    const DataSet& c = dm_.Cds_Configuracao;
    // An empty configuration means the complete mode is off; only a value of exactly 1 turns it
    // on.
    fechamentoCompleto_ = !c.isEmpty() && c.FieldByName("FECHAMENTOCOMPLETOPROF").asInteger() == 1;
    Label5->setText(Q(TextoDoModoDeFechamento(fechamentoCompleto_)));
    ComboBIMESTRE->setFocus();
}

// Maps the combo index to the bimester code: index 0 gives "1" and index 3 gives "4"; no selection
// gives "".
std::string TFrmFechamentoAvaliacao::bimestre() const {
    return ComboBIMESTRE->currentIndex() < 0 ? std::string()
                                             : std::to_string(ComboBIMESTRE->currentIndex() + 1);
}

void TFrmFechamentoAvaliacao::limpaProgresso() {
    GroupBox1->setTitle(kGerando);
    LblTurma->clear();
    LblAluno->clear();
    BarraProgresso->reset();
}

void TFrmFechamentoAvaliacao::mostraProgresso(const PassoDoFechamento& passo) {
    GroupBox1->setTitle(Q(passo.titulo));
    LblTurma->setText(Q(passo.turma));
    LblAluno->setText(Q(passo.materia));
    // Keeps the range at least 0..1, so a step with a total of 0 does not leave the bar at an
    // empty 0..0 range.
    BarraProgresso->setRange(0, std::max(passo.total, 1));
    BarraProgresso->setValue(passo.feitas);
    // Repaints between round trips; the keys wait until the run ends.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFrmFechamentoAvaliacao::montaLista() {
    if (bimestre().empty())
        return;
    // Count keeps the bimester number from 1 to 4, matching bimestre() as an integer.
    Count = ComboBIMESTRE->currentIndex() + 1;
    ClosingReads leituras(dm_, Login(), bimestre());
    Monta_DadosTemp(leituras, Cds_DadosTemp);
    // The mode read with the list replaces the one FormShow set from the configuration.
    fechamentoCompleto_ = leituras.fechamentoCompleto();
    Label5->setText(Q(TextoDoModoDeFechamento(fechamentoCompleto_)));
}

void TFrmFechamentoAvaliacao::pintaCelula(QStyleOptionViewItem& option, const GridCell& cell) const {
    const std::string& nome = cell.field.fieldName();
    const Value v = cell.value();
    QColor cor;
    // Flag columns are green only when the value is 1; a null or any other value is red. For
    // pending lessons, 0 or a negative count is green and 3 is red, and a null is red.
    if (nome == "FECHADOFALTA" || nome == "FECHADO" || nome == "LANCADO")
        cor = !v.isNull() && v.asInteger() == 1 ? CoresFlag::Verde : CoresFlag::Vermelho;
    else if (nome == "AULASPENDENTE")
        cor = !v.isNull() && v.asInteger() <= 0 ? CoresFlag::Verde : CoresFlag::Vermelho;
    else
        return;
    // HighlightedText is set as well, so a selected row keeps the flag colour.
    option.palette.setColor(QPalette::Text, cor);
    option.palette.setColor(QPalette::HighlightedText, cor);
}

void TFrmFechamentoAvaliacao::fecha() {
    // Returns the subjects of the list that the closing mode allows; an empty result stops here
    // before any read.
    const std::vector<MateriaDaTurma> candidatas = MateriasElegiveis(Cds_DadosTemp, fechamentoCompleto_);
    if (candidatas.empty()) {
        Dialogs::instance().warning(kTitulo,
                                    "Atenção, Nenhuma Matéria FECHADA e não Lançada neste Bimestre !!!...");
        return;
    }
    ClosingReads leituras(dm_, Login(), bimestre());
    const auto progresso = [this](const PassoDoFechamento& p) { mostraProgresso(p); };
    const PreviaDoFechamento previa = PreparaFechamento(leituras, candidatas, progresso);
    // No item survived the preparation, so the list is refreshed from the reads to show the
    // current flags before warning.
    if (previa.itens.empty()) {
        AtualizaDadosTemp(leituras, Cds_DadosTemp);
        Dialogs::instance().warning(kTitulo,
                                    "Atenção, Nenhuma Matéria FECHADA e não Lançada neste Bimestre !!!...");
        return;
    }
    TFrmPreviaFechamento dlg(previa, this);
    // Rejecting the preview stores nothing; the scope guard in ActFechamentoExecute still clears
    // the progress box.
    if (dlg.exec() != QDialog::Accepted)
        return;
    const ResultadoDoFechamento r = GravaPrevia(dm_, leituras, previa, progresso);
    if (!r.falha.empty()) {
        Dialogs::instance().warning(kTitulo, Q(r.falha));
        // After a failed store the list is rebuilt from fresh reads, because some subjects may
        // already have been stored.
        montaLista(); // what the server holds now
        return;
    }
    AtualizaDadosTemp(leituras, Cds_DadosTemp);
    std::string texto =
        "Fechamento concluído: " + std::to_string(r.fechadas) + " Matéria(s) lançada(s) no Canhoto.";
    // Subjects that the preview refused are added below the count of stored ones.
    if (const std::string recusas = previa.recusas(); !recusas.empty())
        texto += "\n" + recusas;
    Dialogs::instance().information(kTitulo, Q(texto));
}

void TFrmFechamentoAvaliacao::ActFechamentoExecute() {
    if (bimestre().empty())
        return;
    // Declining rebuilds the list so it shows what the server holds, and returns the focus to the
    // bimester.
    if (!Dialogs::instance().question(kTitulo, "Atenção, Confirma o repasse das Notas ? ")) {
        montaLista();
        ComboBIMESTRE->setFocus();
        return;
    }
    GroupBox1->setTitle(kGerandoNotas);
    ActFechamento->setEnabled(false);
    // The destructor runs however fecha ends, by return or by exception, so F2 is enabled again,
    // the progress is cleared and the focus returns to the combo.
    struct Fim {
        TFrmFechamentoAvaliacao* f;
        ~Fim() {
            f->ActFechamento->setEnabled(true);
            f->limpaProgresso();
            f->ComboBIMESTRE->setFocus();
        }
    } fim{this};
    fecha();
}

void TFrmFechamentoAvaliacao::ActSairExecute() {
    // F10 closes the dialog as accepted; nothing is stored here.
    accept();
}

} // namespace cadernal

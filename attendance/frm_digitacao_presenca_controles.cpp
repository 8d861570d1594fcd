/*
 * Builds the attendance screen's shortcuts and widgets, and wires each action to its member
 * handler through acao. criaAcoes has to run before criaControles, because criaControles copies
 * the F2 and F10 captions into plain buttons and makes the other buttons from the actions. The
 * window stacks three parts. PainelDados holds the class header, with the date and lesson-number
 * rows added to its grid. PainelDados1 holds the move panel, the attendance grid, the two status
 * lines and the counters. Last comes a row of action buttons. The grid and the LANCADO label read
 * the data module's datasets through two DataSource objects owned by the screen.
 */
#include "attendance/frm_digitacao_presenca.h"

#include "classroom/action_helpers.h"
#include "classroom/class_header.h"
#include "server/tdm.h"
#include "ui/data/data_source.h"
#include "ui/data/db_grid.h"
#include "ui/data/db_text_link.h"
#include "ui/data/flag_colours.h"
#include "ui/input_controls.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The attendance screen's actions, controls and layout; its rules are in frm_digitacao_presenca.cpp.

namespace cadernal {

namespace {

// The mask takes digits only, as two for the day, two for the month and four for the year, with
// slashes fixed. Unfilled positions show as underscores.
TEdit* Data(const char* name, QWidget* parent) {
    auto* edit = new TEdit(parent);
    edit->setObjectName(name);
    edit->setInputMask("99/99/9999;_");
    return edit;
}

} // namespace

QAction* TFrmDigitacaoPresenca::acao(const char* name, const QKeySequence& key, const QString& caption,
                                     void (TFrmDigitacaoPresenca::*execute)()) {
    // The member pointer is captured with this, so the action calls that handler on this screen
    // when it fires.
    return MakeAction(this, name, caption, key, [this, execute] { (this->*execute)(); });
}

void TFrmDigitacaoPresenca::criaAcoes() {
    using T = TFrmDigitacaoPresenca;
    ActBuscar = acao("ActBuscar", Qt::Key_F2, "F2 - Busca as Faltas", &T::ActBuscarExecute);
    ActConfirmar = acao("ActConfirmar", Qt::Key_F3, "F3-&Confirmar o Cadastro", &T::ActConfirmarExecute);
    ActCancelar = acao("ActCancelar", Qt::Key_F4, "F4-Cancelar a Digitação", &T::ActCancelarExecute);
    ActExcluir = acao("ActExcluir", Qt::Key_F5, "F5-Excluir a Digitação", &T::ActExcluirExecute);
    ActConteudo = acao("ActConteudo", Qt::Key_F6, "F6 - Lanç. de Contéudo", &T::ActConteudoExecute);
    ActAlterarData = acao("ActAlterarData", Qt::Key_F7, "F7-Alterar a Data", &T::ActAlterarDataExecute);
    ActCopiarDia = acao("ActCopiarDia", Qt::Key_F8, "F8-Copiar Dia", &T::ActCopiarDiaExecute);
    // ActLancados and ActEntregue have no caption, and no button is built for them here, nor for
    // ActExportarCsv.
    ActLancados = acao("ActLancados", Qt::Key_F9, "", &T::ActLancadosExecute);
    ActSair = acao("ActSair", Qt::Key_F10, "F10-&Sair", &T::ActSairExecute);
    ActEntregue = acao("ActEntregue", QKeySequence(Qt::CTRL | Qt::Key_T), "", &T::ActEntregueExecute);
    ActMudar = acao("ActMudar", QKeySequence(Qt::CTRL | Qt::Key_F2), "Ctrl+F2 - Mudar", &T::ActMudarExecute);
    ActImpressaoDiario = acao("ActImpressaoDiario", QKeySequence(Qt::CTRL | Qt::Key_F3),
                              "Ctrl+F3-Imp. de Presença", &T::ActImpressaoDiarioExecute);
    ActmpressaoLegenda = acao("ActmpressaoLegenda", QKeySequence(Qt::CTRL | Qt::Key_F4),
                              "Ctrl+F4-Imp. de Legenda", &T::ActmpressaoLegendaExecute);
    ActSair1 = acao("ActSair1", QKeySequence(Qt::CTRL | Qt::Key_F10), "Ctrl+F10-Sair", &T::ActSair1Execute);
    ActExportarCsv = acao("ActExportarCsv", QKeySequence(Qt::CTRL | Qt::Key_S),
                          "Ctrl+S-Exportar Presenças (CSV)", &T::ActExportarCsvExecute);
}

void TFrmDigitacaoPresenca::criaControles() {
    auto botao = [this](QAction* a, QWidget* parent) {
        // The button's name comes from the action's name minus its three-letter prefix:
        // "ActConfirmar" gives "BotaoConfirmar".
        const QByteArray name = "Botao" + a->objectName().mid(3).toLatin1();
        // The print keys answer even while their buttons are off (no lesson open: they
        // say why nothing prints); every other button follows its action.
        const bool impressao = a == ActImpressaoDiario || a == ActmpressaoLegenda;
        QPushButton* b =
            MakeButton(a, name.constData(), parent, {}, impressao ? FollowEnabled::No : FollowEnabled::Yes);
        // The print buttons are kept so they can be switched on and off apart from their actions.
        if (impressao)
            botoesImpressao_.push_back(b);
        return b;
    };
    PainelDados = new QWidget(this);
    PainelDados->setObjectName("PainelDados");
    Cabecalho = new ClassHeader(dm_, PainelDados);
    EditDATAAULA = Data("EditDATAAULA", PainelDados);
    LblSemana = new QLabel(PainelDados);
    LblSemana->setObjectName("LblSemana");
    BitBtn5 = new QToolButton(PainelDados);
    BitBtn5->setObjectName("BitBtn5");
    BitBtn5->setText("...");
    BitBtn5->setFocusPolicy(Qt::NoFocus);
    ComboGERMINADA = new TComboBox(PainelDados);
    ComboGERMINADA->setObjectName("ComboGERMINADA");
    ComboGERMINADA->setEditable(true);
    // Offers lesson numbers 1 to 5, but the field is editable. Anything typed is judged when the
    // lesson opens, where only a single digit from 1 up to kUltimaGerminada passes.
    ComboGERMINADA->addItems({"1", "2", "3", "4", "5"});
    ComboGERMINADA->setToolTip(
        "Atenção, quando for lançar a(s) aula(s) 1, 2, 3. Significa que ( 1 ) vai contar 1ª "
        "aula no dia e a ( 2 ) vai contar a 2ª aula do dia e assim por diante.");
    // This button is plain, not made by botao, and only triggers the action. Its caption is copied
    // once from ActBuscar, which must therefore already exist.
    BotaoAcessar = new QPushButton(ActBuscar->text(), PainelDados);
    BotaoAcessar->setObjectName("BotaoAcessar");
    connect(BotaoAcessar, &QPushButton::clicked, ActBuscar, &QAction::trigger);
    BitSair = new QPushButton(ActSair->text(), PainelDados);
    BitSair->setObjectName("BitSair");
    connect(BitSair, &QPushButton::clicked, ActSair, &QAction::trigger);
    // The date and lesson-number rows go into the header's own grid at rows 4 and 5, so their
    // fields line up with the header's.
    QGridLayout* g = Cabecalho->Grade;
    g->addWidget(new QLabel("Data da Presença:", PainelDados), 4, 0);
    g->addWidget(EditDATAAULA, 4, 1);
    g->addWidget(BitBtn5, 4, 2);
    g->addWidget(LblSemana, 4, 3);
    g->addWidget(new QLabel("Aula(s):", PainelDados), 5, 0);
    g->addWidget(ComboGERMINADA, 5, 1);
    g->addWidget(BotaoAcessar, 5, 3);
    g->addWidget(BitSair, 5, 4);
    auto* cabecalho = new QVBoxLayout(PainelDados);
    cabecalho->addWidget(Cabecalho);

    PainelDados1 = new QWidget(this);
    PainelDados1->setObjectName("PainelDados1");
    // DataSource1 feeds the grid from the typed attendance rows. DataSource2 feeds the LANCADO
    // label from the period's evaluation distribution. Both are owned by the screen.
    DataSource1 = new DataSource(&dm_.Cds_DigitacaoPresenca, this);
    DataSource2 = new DataSource(&dm_.Cds_AvaliacaoDistribuidaTurma, this);
    Chamada = new DBGrid(PainelDados1);
    Chamada->setObjectName("Chamada");
    Chamada->setDataSource(DataSource1);
    // Each column is given as caption, field, width, and optionally the cell and title alignment.
    Chamada->setColumns({{"CH", "CHAMADA", 30, Qt::AlignCenter, Qt::AlignCenter},
                         {"Código", "ID_ALUNO", 55},
                         {"Nome do(a) Aluno(a)", "NOME", 300},
                         {"Situação", "SITUACAO", 160},
                         {"Lanc.", "LANCADO", 40},
                         {"Presente", "PRESENTE", 60, Qt::AlignCenter, Qt::AlignCenter}});
    // A LANCADO cell is painted green when its value is one.
    Chamada->addCellDrawer(FlagColours({"LANCADO"}, FlagRule::GreenWhenOne));
    // Filtering the grid's events lets this screen's eventFilter see the marking keys before the
    // grid does.
    Chamada->installEventFilter(this);
    connect(Chamada, &DBGrid::recordDoubleClicked, this, [this] { ChamadaDblClick(); });
    DbTextLancado = new QLabel(PainelDados1);
    DbTextLancado->setObjectName("DbTextLancado");
    // The label shows the LANCADO field of DataSource2's current record.
    new DBTextLink(DbTextLancado, DataSource2, "LANCADO");
    auto* contadores = new QGroupBox(PainelDados1);
    // The group is disabled, so the three counts can be read but not typed.
    contadores->setEnabled(false);
    auto* c = new QHBoxLayout(contadores);
    auto contador = [&](const char* name, const char* caption) {
        auto* edit = new TEdit(contadores);
        edit->setObjectName(name);
        c->addWidget(new QLabel(caption, contadores));
        c->addWidget(edit);
        return edit;
    };
    EditAULASPREVISTA = contador("EditAULASPREVISTA", "Aulas Previstas:");
    EditAULASDADAS = contador("EditAULASDADAS", "Aulas Dadas:");
    EditAULASPENDENTE = contador("EditAULASPENDENTE", "Aulas que Faltam:");
    // PainelTroca holds the new date of a move, with Ctrl+F2 to apply it and Ctrl+F10 to leave.
    PainelTroca = new QWidget(PainelDados1);
    PainelTroca->setObjectName("PainelTroca");
    EditDATATROCA = Data("EditDATATROCA", PainelTroca);
    LblSemana1 = new QLabel(PainelTroca);
    LblSemana1->setObjectName("LblSemana1");
    auto* troca = new QHBoxLayout(PainelTroca);
    troca->addWidget(new QLabel("Data:", PainelTroca));
    troca->addWidget(EditDATATROCA);
    troca->addWidget(LblSemana1);
    troca->addWidget(botao(ActMudar, PainelTroca));
    troca->addWidget(botao(ActSair1, PainelTroca));
    LblAtalhos =
        new QLabel("Marcação: [.] ou [P] Presente   [F] Falta   [J] Falta Justificada  (vai para o próximo "
                   "aluno)   Duplo clique alterna . → F → FJ",
                   PainelDados1);
    LblAtalhos->setObjectName("LblAtalhos");
    LblSituacao = new QLabel(PainelDados1);
    LblSituacao->setObjectName("LblSituacao");
    auto* lancado = new QHBoxLayout;
    lancado->addWidget(new QLabel("Já Lançado no Canhoto:", PainelDados1));
    lancado->addWidget(DbTextLancado);
    // The counters take the stretch, which keeps the LANCADO caption and value at their natural
    // width.
    lancado->addWidget(contadores, 1);
    auto* corpo = new QVBoxLayout(PainelDados1);
    corpo->addWidget(PainelTroca);
    corpo->addWidget(Chamada, 1);
    corpo->addWidget(LblAtalhos);
    corpo->addWidget(LblSituacao);
    corpo->addLayout(lancado);

    auto* botoes = new QHBoxLayout;
    // This sets the button row's left-to-right order. The two print buttons are also recorded in
    // botoesImpressao_.
    for (QAction* a : {ActConfirmar, ActCancelar, ActExcluir, ActConteudo, ActAlterarData, ActCopiarDia,
                       ActImpressaoDiario, ActmpressaoLegenda})
        botoes->addWidget(botao(a, this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PainelDados);
    layout->addWidget(PainelDados1, 1);
    layout->addLayout(botoes);
    resize(900, 640);
}

} // namespace cadernal

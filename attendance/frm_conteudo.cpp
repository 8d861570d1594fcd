/*
 * Lets a teacher browse and write the taught content and the homework for each lesson date of a
 * class, subject and period. The header picks the class and the period. F2 loads the period's
 * lesson dates into Cds_AgrupaPresenca1, and each scroll of that grid reloads both memos for the
 * current date through mostraConteudo. F3 opens a ContentWriter in escrita_ for the current date,
 * F4 saves it and F5 cancels it. While escrita_ holds a value, the header and the grid are
 * disabled and F2 and Ctrl+T refuse. escrevendo and mostraConteudo keep the memos and the keys in
 * step with that mode.
 */
#include "attendance/frm_conteudo.h"

#include "attendance/content_writer.h"
#include "classroom/action_helpers.h"
#include "classroom/class_header.h"
#include "classroom/period_rules.h"
#include "ui/colours.h"
#include "ui/data/data_source.h"
#include "ui/data/db_grid.h"
#include "ui/data/flag_colours.h"
#include "ui/dialogs.h"
#include "ui/form_routines.h"
#include "ui/input_controls.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "server/login_context.h"
#include "server/tdm.h"

namespace cadernal {

namespace {

const QString kTitulo = "Lançamento de -[[ CONTEÚDO LECIONADO ]]";
// These are the memo colours that escrevendo sets in both modes. ActLancarExecute then recolours
// only the visible tab.
const ControlColours kVerde{QColor(192, 220, 192), Qt::black};

void Avisa(const QString& text) {
    Dialogs::instance().warning(kTitulo, text);
}

} // namespace

TFrmConteudo::TFrmConteudo(TDM& dm, QWidget* owner) : GuardedDialog(owner), dm_(dm) {
    setObjectName("TFrmConteudo");
    setWindowTitle(kTitulo);
    // Each key runs its Execute method through acao, and the buttons made by botao trigger these
    // same actions.
    ActBuscar = acao("ActBuscar", Qt::Key_F2, &TFrmConteudo::ActBuscarExecute);
    ActLancar = acao("ActLancar", Qt::Key_F3, &TFrmConteudo::ActLancarExecute);
    ActConfirmar = acao("ActConfirmar", Qt::Key_F4, &TFrmConteudo::ActConfirmarExecute);
    ActCancelar = acao("ActCancelar", Qt::Key_F5, &TFrmConteudo::ActCancelarExecute);
    ActSair = acao("ActSair", Qt::Key_F10, &TFrmConteudo::ActSairExecute);
    ActEntregue = acao("ActEntregue", QKeySequence(Qt::CTRL | Qt::Key_T), &TFrmConteudo::ActEntregueExecute);

    Cabecalho = new ClassHeader(dm_, this);
    BotaoAcessar = botao("F2 - Buscar ", "BotaoAcessar", ActBuscar);
    BitBtn1 = botao("F10 - &Sair", "BitBtn1", ActSair);
    Cabecalho->Grade->addWidget(BotaoAcessar, 4, 3);
    Cabecalho->Grade->addWidget(BitBtn1, 4, 4);
    DataSource1 = new DataSource(&dm_.Cds_AgrupaPresenca1, this);
    DbGradeData = new DBGrid(this);
    DbGradeData->setObjectName("DbGradeData");
    DbGradeData->setDataSource(DataSource1);
    DbGradeData->setColumns({{"Dt. da Aula", "DATAAULA", 90, Qt::AlignCenter, Qt::AlignCenter}});
    // Dates whose row has a null ID are painted red and all others black. If the dataset has no ID
    // field, every date is painted black.
    DbGradeData->addCellDrawer([](QStyleOptionViewItem& option, const GridCell& cell) {
        const Field* id = cell.dataSet.FindField("ID");
        const bool semId = id && cell.value(*id).isNull();
        option.palette.setColor(QPalette::Text, semId ? Qt::red : Qt::black);
    });
    BotaoLancar = botao("F3 - &Lançar", "BotaoLancar", ActLancar);
    BotaoConfirmar = botao("F4 - &Confirmar", "BotaoConfirmar", ActConfirmar);
    BotaoCancelar = botao("F5 - C&ancelar", "BotaoCancelar", ActCancelar);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    MemoConteudo = new TDBMemo(this);
    MemoConteudo->setObjectName("MemoConteudo");
    MemoOcorrencia = new TDBMemo(this);
    MemoOcorrencia->setObjectName("MemoOcorrencia");
    PageControl1->addTab(MemoConteudo, "Conteúdo PROGRAMÁTICO");
    PageControl1->addTab(MemoOcorrencia, "DEVER DE CASA");

    auto* botoes = new QVBoxLayout;
    botoes->addWidget(DbGradeData, 1);
    botoes->addWidget(BotaoLancar);
    botoes->addWidget(BotaoConfirmar);
    botoes->addWidget(BotaoCancelar);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(botoes);
    corpo->addWidget(PageControl1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Cabecalho);
    layout->addLayout(corpo, 1);
    resize(820, 560);
    EstiloGrade(DbGradeData, "gdsGradient");
    ColoreFormulario(this);

    connect(Cabecalho, &ClassHeader::classEntered, this, [this] { Cabecalho->clear(); });
    connect(Cabecalho, &ClassHeader::periodLeft, this, [this] { periodLeft(); });
    // The memos are reloaded only while the grid is enabled. Cursor moves during writing, or
    // during the refresh after F4, leave the memos to the explicit mostraConteudo calls.
    connect(DataSource1, &DataSource::scrolled, this, [this] {
        if (DbGradeData->isEnabled())
            mostraConteudo();
    });
    // The form starts in browse mode, with F3 off until a list of dates is loaded.
    escrevendo(false);
    BotaoLancar->setEnabled(false);
}

// Binds a member function pointer to this dialog, so triggering the action calls that method.
QAction* TFrmConteudo::acao(const char* name, const QKeySequence& key, void (TFrmConteudo::*execute)()) {
    return MakeAction(this, name, {}, key, [this, execute] { (this->*execute)(); });
}

QPushButton* TFrmConteudo::botao(const QString& caption, const char* name, QAction* action) {
    // F3 answers even while its button is off (no lesson date: it says why).
    return MakeButton(action, name, this, caption,
                      action == ActLancar ? FollowEnabled::No : FollowEnabled::Yes);
}

// Another class or another list would drop the text being written (or, stored later,
// send it to another class): the teacher stores or cancels it first.
bool TFrmConteudo::recusaSeEscrevendo() {
    // Writing mode is exactly escrita_ having a value. A true result tells the caller to stop
    // after the warning.
    if (!escrita_)
        return false;
    Avisa("Atenção, [[ Gravar ou CANCELAR ]] o conteúdo antes de continuar !!!...");
    return true;
}

// On show, the form resets to the first tab and an empty header. It then loads the teacher's
// subjects and the year's configuration in one round trip.
void TFrmConteudo::FormShow() {
    PageControl1->setCurrentIndex(0);
    Cabecalho->clear();
    const LoginContext& l = Login();
    dm_.fetchTogether([&] {
        dm_.Cds_Dados_MateriasdoProfessorP(l.idEmpresa, l.idExercicio, l.idProfessor);
        dm_.Cds_Dados_ConfiguracaodoAno(l.idEmpresa, l.idExercicio);
    });
    // No period "0" exists: the list starts empty (and a class never chosen is not asked for).
    dm_.Cds_AgrupaPresenca1.close();
    // From the menu aIDTURMA is 0, so the form waits in the class field. When opened from the
    // attendance screen, it reopens the class, period and date it was handed.
    if (aIDTURMA <= 0 || aBIMESTRE.empty()) {
        Cabecalho->EditIDTURMA->setFocus();
        return;
    }
    BotaoLancar->setEnabled(true);
    // The selection must carry the class before loadClass runs. If loading fails, the form stops
    // with the date list closed.
    Selecao().idTurma = aIDTURMA;
    if (!Cabecalho->loadClass())
        return;
    // The index of the period code in the combo depends on whether the class closes by semester.
    Cabecalho->ComboBIMESTRE->setCurrentIndex(IndicePeriodo(aBIMESTRE, Cabecalho->closesBySemester()));
    // periodLeft stores the combo's period and shows its range. ActBuscarExecute then loads the
    // dates, and the cursor goes to the lesson date that was handed over.
    periodLeft();
    ActBuscarExecute();
    dm_.Cds_AgrupaPresenca1.locate("DATAAULA", {Value(aDATAAULA.date())});
    mostraConteudo();
    DbGradeData->setFocus();
}

// Stores the header's period code in aBIMESTRE and shows the content date range. A period without
// a range leaves the label empty.
void TFrmConteudo::periodLeft() {
    aBIMESTRE = Cabecalho->periodCode();
    const auto periodo = PeriodoDoConteudo(dm_.Cds_Configuracao, aBIMESTRE);
    Cabecalho->LblPeridoBimestre->setText(periodo ? QString::fromStdString(TextoPeriodo(*periodo))
                                                  : QString());
}

// Browsing (memos read-only, money green) or writing (the header and the grid held,
// the memos open).
void TFrmConteudo::escrevendo(bool sim) {
    Cabecalho->setEnabled(!sim);
    DbGradeData->setEnabled(!sim);
    ActConfirmar->setEnabled(sim);
    ActCancelar->setEnabled(sim);
    // Both memos get kVerde in either mode; ActLancarExecute later tints the current tab.
    for (TDBMemo* memo : {MemoConteudo, MemoOcorrencia}) {
        memo->setReadOnly(!sim);
        memo->setColours(kVerde);
    }
}

// Returns the current row's DATAAULA. It returns false, leaving data untouched, when the list is
// closed, empty or on a row without a date. Both showing and writing content depend on this check.
bool TFrmConteudo::dataAtual(DateTime& data) const {
    const DataSet& datas = dm_.Cds_AgrupaPresenca1;
    if (!datas.active() || datas.isEmpty() || datas.FieldByName("DATAAULA").isNull())
        return false;
    data = datas.FieldByName("DATAAULA").asDateTime();
    return true;
}

// Fills the memos from Cds_Conteudo when the query for the current date returns true, and clears
// them otherwise. Either way it returns to browse mode and enables F3 only when the date list has
// rows.
void TFrmConteudo::mostraConteudo() {
    DateTime data;
    const LoginContext& l = Login();
    if (dataAtual(data) && dm_.Cds_Dados_Conteudo(l.idEmpresa, l.idExercicio, Selecao().idTurma,
                                                  Selecao().idMateria, aBIMESTRE, data)) {
        MemoConteudo->setPlainText(
            QString::fromStdString(dm_.Cds_Conteudo.FieldByName("CONTEUDO").asString()));
        MemoOcorrencia->setPlainText(
            QString::fromStdString(dm_.Cds_Conteudo.FieldByName("OCORRENCIA").asString()));
    } else {
        MemoConteudo->clear();
        MemoOcorrencia->clear();
    }
    escrevendo(false);
    BotaoLancar->setEnabled(dm_.Cds_AgrupaPresenca1.active() && !dm_.Cds_AgrupaPresenca1.isEmpty());
}

// Refused while writing. Otherwise it clears the header and opens the header's class choice.
void TFrmConteudo::ActEntregueExecute() {
    if (recusaSeEscrevendo())
        return;
    Cabecalho->clear();
    Cabecalho->chooseClass();
}

void TFrmConteudo::ActBuscarExecute() {
    if (recusaSeEscrevendo())
        return;
    // Both the class field and the period combo must be filled before anything is read.
    if (Cabecalho->EditIDTURMA->text().trimmed().isEmpty() ||
        Cabecalho->ComboBIMESTRE->currentText().isEmpty()) {
        Avisa("Atenção, Preencher os campos !!!...");
        return;
    }
    // aBIMESTRE is taken from the combo at each search, so later content reads and writes use the
    // period that was loaded.
    aBIMESTRE = Cabecalho->periodCode();
    const LoginContext& l = Login();
    // The period's dates and Cds_Dados_AvalicaoDistribuidaTurma share one round trip.
    dm_.fetchTogether([&] {
        dm_.Cds_Dados_AgrupaPresenca1(l.idEmpresa, l.idExercicio, Selecao().idTurma, Selecao().idMateria,
                                      aBIMESTRE);
        dm_.Cds_Dados_AvalicaoDistribuidaTurma(l.idEmpresa, l.idExercicio, Selecao().idTurma, aBIMESTRE);
    });
    mostraConteudo();
    DbGradeData->setFocus();
}

void TFrmConteudo::ActLancarExecute() {
    // ActConfirmar is on only in writing mode, so F3 does nothing while already writing.
    if (ActConfirmar->isEnabled())
        return;
    DateTime data;
    // The F3 button stays clickable even when off (see botao). Without a date, F3 explains that
    // attendance must be typed first.
    if (!dataAtual(data)) {
        Avisa("Atenção, Atenção Digitar a Presença antes !!!...");
        return;
    }
    // The writer is built from the current class, period and date. begin returns the texts already
    // stored, and those seed the memos.
    escrita_.emplace(dm_, ClassContext{Login(), Selecao()}, aBIMESTRE, data);
    const TextoConteudo guardado = escrita_->begin();
    escrevendo(true);
    BotaoLancar->setEnabled(false);
    MemoConteudo->setPlainText(QString::fromStdString(guardado.conteudo));
    MemoOcorrencia->setPlainText(QString::fromStdString(guardado.ocorrencia));
    // Only the visible tab gets the tooltip-base colour, marking where typing starts. The cast
    // relies on both tabs being TDBMemo.
    auto* memo = static_cast<TDBMemo*>(PageControl1->currentWidget());
    memo->setColours({memo->palette().color(QPalette::ToolTipBase), Qt::black});
    memo->setFocus();
}

void TFrmConteudo::ActConfirmarExecute() {
    // Ignores a key press that arrives outside writing mode.
    if (!ActConfirmar->isEnabled() || !escrita_)
        return;
    const ServerAction::Delivery entrega = escrita_->save(TextoConteudo{
        MemoConteudo->toPlainText().toStdString(), MemoOcorrencia->toPlainText().toStdString()});
    // The writer is released for every delivery outcome, so from here on the form is no longer
    // editing.
    escrita_.reset();
    if (entrega != ServerAction::Delivery::Stored) {
        // The server has none of it yet: the texts stay as typed.
        escrevendo(false);
        Avisa(entrega == ServerAction::Delivery::Pending
                  ? "Atenção, sem conexão com o servidor: o conteúdo ficou pendente neste computador e será "
                    "enviado quando a conexão voltar (veja \"Lançamentos pendentes\")."
                  : "Atenção, o conteúdo ficou pendente neste computador: aguarda gravações anteriores que "
                    "ainda não chegaram ao servidor e será enviado depois delas (veja \"Lançamentos "
                    "pendentes\").");
        return;
    }
    // ActBuscarExecute can run only because escrita_ was reset before it; otherwise
    // recusaSeEscrevendo would refuse. The row number is kept across the refresh. For example, on
    // the 3rd of 5 dates, the cursor returns to row 3 if the reloaded list still has at least 3
    // rows.
    const int linha = dm_.Cds_AgrupaPresenca1.recNo();
    ActBuscarExecute();
    if (linha > 0 && linha <= dm_.Cds_AgrupaPresenca1.recordCount())
        dm_.Cds_AgrupaPresenca1.setRecNo(linha);
    // Reloads the memos for the restored row.
    mostraConteudo();
}

void TFrmConteudo::ActCancelarExecute() {
    if (!ActCancelar->isEnabled() || !escrita_)
        return;
    // cancel runs before the writer is dropped. mostraConteudo then reloads the stored texts,
    // discarding what was typed.
    escrita_->cancel();
    escrita_.reset();
    mostraConteudo();
}

// For GuardedDialog, editing means that a content writer is open.
bool TFrmConteudo::isEditing() const {
    return escrita_.has_value();
}

void TFrmConteudo::ActSairExecute() {
    // F10 exits through GuardedDialog's leave.
    leave();
}

} // namespace cadernal

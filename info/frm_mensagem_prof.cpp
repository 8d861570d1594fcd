/*
 * Shows the teacher's messages from Cds_MensagemProf. A grid on the left lists them; on the right
 * a read-only message panel and an answer panel are bound to the current record. The form is in
 * one of two modes, set by Lendo. In reading mode the grid and F2 are enabled. In answering mode
 * the answer panel, F3 and F5 are enabled. F2 puts the record in edit. F3 confirms the answer,
 * stamps its date, time and VISTO, posts it and applies it through dm_.Aplica. F5 cancels the
 * edit. MostraEstado keeps the state pictures in step with the current record after every move or
 * change. reject keeps the dialog open while editing.
 */
#include "info/frm_mensagem_prof.h"

#include "classroom/action_helpers.h"
#include "classroom/state_icons.h"
#include "info/mensagem_rules.h"
#include "server/login_context.h"
#include "server/tdm.h"
#include "ui/colours.h"
#include "ui/data/data_source.h"
#include "ui/data/db_grid.h"
#include "ui/data/db_memo_link.h"
#include "ui/data/db_text_link.h"
#include "ui/data/flag_colours.h"
#include "ui/dialogs.h"
#include "ui/form_routines.h"
#include "ui/input_controls.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace cadernal {

namespace {

const QColor kCreme{255, 251, 240}; // the message text's background

// The three flag fields PintaFlags colours; they must match the grid's field names.
const char* const kFlags[] = {"VISTO", "RESOLVIDO", "FECHADO"};

QLabel* Imagem(const char* name, const QPixmap& pixmap, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(pixmap);
    return label;
}

// The minimum width keeps room for the bound date and time labels even when a record leaves them
// empty.
QLabel* Texto(const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumWidth(80);
    return label;
}

// The three flags green on 1 and red on 0, in black; other values keep the zebra colour.
void PintaFlags(QStyleOptionViewItem& option, const GridCell& cell) {
    const std::string& name = cell.field.fieldName();
    // Any column other than the three flags keeps its default look.
    if (std::none_of(std::begin(kFlags), std::end(kFlags), [&](const char* f) { return name == f; }))
        return;
    switch (CorFlagMensagem(cell.value())) {
    case CorFlag::Verde:
        PintaCelula(option, CoresFlag::Verde, Qt::black);
        break;
    case CorFlag::Vermelho:
        PintaCelula(option, CoresFlag::Vermelho, Qt::black);
        break;
    // Other values keep the zebra background; only the text is made black.
    case CorFlag::Zebra:
        option.palette.setColor(QPalette::Text, Qt::black);
        break;
    }
}

} // namespace

TFrmMensagemProf::TFrmMensagemProf(TDM& dm, QWidget* owner)
    : OpeningDialog(owner), dm_(dm), DataMensagem(new DataSource(&dm.Cds_MensagemProf, this)) {
    setObjectName(QStringLiteral("FrmMensagemProf"));
    setWindowTitle(QStringLiteral("Mensagem para Professor(a)"));

    DbGradeMensagem = MakeGrid(this, "DbGradeMensagem", DataMensagem,
                               {{"Data", "DATA", 80},
                                {"Hora", "HORA", 64},
                                {"Visto?", "VISTO", 48, Qt::AlignCenter, Qt::AlignCenter},
                                {"Res. ?", "RESOLVIDO", 48, Qt::AlignCenter, Qt::AlignCenter},
                                {"Fech.?", "FECHADO", 48, Qt::AlignCenter, Qt::AlignCenter}});
    // The drawer runs for every cell, and PintaFlags itself filters for the three flag columns.
    DbGradeMensagem->addCellDrawer(PintaFlags);
    DbGradeMensagem->setMinimumWidth(320);

    ActResponder = MakeAction(this, "ActResponder", QStringLiteral("F2 - &Responder"), Qt::Key_F2,
                              [this] { ActResponderExecute(); });
    ActGravarResposta = MakeAction(this, "ActGravarResposta", QStringLiteral("F3 - &Confirmar"), Qt::Key_F3,
                                   [this] { ActGravarRespostaExecute(); });
    ActCancelar = MakeAction(this, "ActCancelar", QStringLiteral("F5 - C&ancelar"), Qt::Key_F5,
                             [this] { ActCancelarExecute(); });
    ActSair = MakeAction(this, "ActSair", QStringLiteral("F10 - &Sair"), Qt::Key_F10, [this] { close(); });

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(MakeButton(ActResponder, "BitResposta", this));
    botoes->addWidget(MakeButton(ActGravarResposta, "BitConfirmar", this));
    botoes->addWidget(MakeButton(ActCancelar, "BitCancelar", this));
    botoes->addStretch();
    botoes->addWidget(MakeButton(ActSair, "BitSair", this));

    auto* direita = new QVBoxLayout;
    direita->addWidget(montaMensagem());
    direita->addWidget(montaResposta());
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(DbGradeMensagem);
    corpo->addLayout(direita, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addLayout(botoes);
    resize(900, 560);

    // Either a click on the grid or a DataSource scroll refreshes the pictures for the now current
    // record.
    connect(DbGradeMensagem, &DBGrid::clicked, this, [this] { MostraEstado(); });
    connect(DataMensagem, &DataSource::scrolled, this, [this] { MostraEstado(); });

    ColoreFormulario(this);
    // The two memos get their own colours after ColoreFormulario: cream behind the message text
    // and the zebra colour behind the answer.
    ControlColours{kCreme, Cores::Texto}.applyTo(DbAssunto);
    ControlColours{Cores::Zebra, Cores::Texto}.applyTo(DbResposta);
}

// Row 0 holds the date, time, year and VISTO captions with their values. Row 1 holds the ASSUNTO
// caption and the VISTO picture under its caption. Row 2 holds the message memo across all seven
// columns.
QWidget* TFrmMensagemProf::montaMensagem() {
    auto* painel = new QFrame(this);
    auto* grade = new QGridLayout(painel);
    DBTextDATA = Texto("DBTextDATA", painel);
    DBTextHORA = Texto("DBTextHORA", painel);
    DBTextANO = Texto("DBTextANO", painel);
    new DBTextLink(DBTextDATA, DataMensagem, "DATA");
    new DBTextLink(DBTextHORA, DataMensagem, "HORA");
    new DBTextLink(DBTextANO, DataMensagem, "ANO");
    ImagemVisto = Imagem("ImagemVisto", StateIcons::Seen(), painel);
    grade->addWidget(new QLabel(QStringLiteral("DATA MENSAGEM:"), painel), 0, 0);
    grade->addWidget(DBTextDATA, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("HORA:"), painel), 0, 2);
    grade->addWidget(DBTextHORA, 0, 3);
    grade->addWidget(new QLabel(QStringLiteral("ANO:"), painel), 0, 4);
    grade->addWidget(DBTextANO, 0, 5);
    grade->addWidget(new QLabel(QStringLiteral("VISTO:"), painel), 0, 6);
    grade->addWidget(ImagemVisto, 1, 6);

    DbAssunto = new TDBMemo(painel);
    DbAssunto->setObjectName(QStringLiteral("DbAssunto"));
    DbAssunto->setReadOnly(true);
    new DBMemoLink(DbAssunto, DataMensagem, "ASSUNTO");
    grade->addWidget(new QLabel(QStringLiteral("ASSUNTO:"), painel), 1, 0);
    grade->addWidget(DbAssunto, 2, 0, 1, 7);
    return painel;
}

QWidget* TFrmMensagemProf::montaResposta() {
    // The answer's state stays readable outside the panel, which is disabled while reading.
    auto* painel = new QWidget(this);
    auto* grade = new QGridLayout(painel);
    PainelResposta = new QFrame(painel);
    PainelResposta->setObjectName(QStringLiteral("PainelResposta"));
    auto* resposta = new QVBoxLayout(PainelResposta);
    resposta->setContentsMargins(0, 0, 0, 0);
    DbResposta = new TDBMemo(PainelResposta);
    DbResposta->setObjectName(QStringLiteral("DbResposta"));
    // The answer memo is bound to RESPOSTA, the field F3 requires to be non-empty.
    new DBMemoLink(DbResposta, DataMensagem, "RESPOSTA");
    resposta->addWidget(new QLabel(QStringLiteral("RESPOSTA:"), PainelResposta));
    resposta->addWidget(DbResposta);

    // The answer's date and time labels and the pictures sit on painel, not PainelResposta, so
    // disabling the panel while reading leaves them readable.
    DBText1 = Texto("DBText1", painel);
    DBText2 = Texto("DBText2", painel);
    new DBTextLink(DBText1, DataMensagem, "DATARESPOSTA");
    new DBTextLink(DBText2, DataMensagem, "HORARESPOSTA");
    ImagemRS = Imagem("ImagemRS", StateIcons::Yes(), painel);
    ImagemRN = Imagem("ImagemRN", StateIcons::No(), painel);
    ImagemFS = Imagem("ImagemFS", StateIcons::Yes(), painel);
    ImagemFN = Imagem("ImagemFN", StateIcons::No(), painel);

    grade->addWidget(PainelResposta, 0, 0, 1, 8);
    grade->addWidget(new QLabel(QStringLiteral("DATA RESPOSTA:"), painel), 1, 0);
    grade->addWidget(DBText1, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("HORA:"), painel), 1, 2);
    grade->addWidget(DBText2, 1, 3);
    grade->addWidget(new QLabel(QStringLiteral("RESOLVIDO:"), painel), 1, 4);
    // Each yes picture shares its place with the no picture: one of them is shown.
    grade->addWidget(ImagemRS, 1, 5);
    grade->addWidget(ImagemRN, 1, 5);
    grade->addWidget(new QLabel(QStringLiteral("FECHADO:"), painel), 1, 6);
    grade->addWidget(ImagemFS, 1, 7);
    grade->addWidget(ImagemFN, 1, 7);
    return painel;
}

// Starts in reading mode with the last message current, and shows its state at once.
void TFrmMensagemProf::FormShow() {
    Lendo(true);
    const LoginContext& login = Login();
    dm_.Cds_Dados_MensagemProf(login.idEmpresa, login.idProfessor, login.ano);
    dm_.Cds_MensagemProf.last();
    MostraEstado();
}

// All five pictures are hidden first. With the dataset inactive they all stay hidden. Otherwise
// VISTO follows its flag, and exactly one of each yes/no pair is shown.
void TFrmMensagemProf::MostraEstado() {
    for (QLabel* imagem : {ImagemVisto, ImagemRS, ImagemRN, ImagemFS, ImagemFN})
        imagem->hide();
    DataSet& ds = dm_.Cds_MensagemProf;
    if (!ds.active())
        return;
    const ImagensMensagem estado =
        EstadoMensagem(ds.FieldByName("VISTO").value(), ds.FieldByName("RESOLVIDO").value(),
                       ds.FieldByName("FECHADO").value());
    ImagemVisto->setVisible(estado.visto);
    (estado.resolvido ? ImagemRS : ImagemRN)->show();
    (estado.fechado ? ImagemFS : ImagemFN)->show();
}

// Lendo(true) is reading: grid and F2 on, answer panel, F3 and F5 off. Lendo(false) is answering,
// which reverses each of these.
void TFrmMensagemProf::Lendo(bool lendo) {
    // A move in the grid would post the answer half done: the grid waits while answering.
    DbGradeMensagem->setEnabled(lendo);
    PainelResposta->setEnabled(!lendo);
    ActResponder->setEnabled(lendo);
    ActGravarResposta->setEnabled(!lendo);
    ActCancelar->setEnabled(!lendo);
}

// Answering is judged from the dataset's own state, not from the buttons, so F3, F5 and reject
// agree with what the data holds.
bool TFrmMensagemProf::Editando() const {
    return dm_.Cds_MensagemProf.state() == DataSetState::Edit;
}

void TFrmMensagemProf::ActResponderExecute() {
    DataSet& ds = dm_.Cds_MensagemProf;
    // F2 does nothing on an inactive dataset or when PodeResponder refuses, given whether there is
    // a record and its FECHADO value.
    if (!ds.active() || !PodeResponder(!ds.isEmpty(), ds.FieldByName("FECHADO").value()))
        return;
    Lendo(false);
    // The dataset enters edit after the mode switch, so the answer memo is already enabled when it
    // takes focus.
    ds.edit();
    DbResposta->setFocus();
}

void TFrmMensagemProf::ActGravarRespostaExecute() {
    if (!Editando())
        return;
    // The question is asked before the empty check, so an empty answer warns only after the user
    // has confirmed.
    if (!Dialogs::instance().question(windowTitle(), QStringLiteral("Atenção, Confirma os Dados ? ")))
        return;
    // An empty answer keeps the record in edit and focuses the memo for typing.
    if (DbResposta->toPlainText().isEmpty()) {
        Dialogs::instance().warning(windowTitle(), QStringLiteral("Atenção, Preencher a Resposta !!!..."));
        DbResposta->setFocus();
        return;
    }
    DataSet& ds = dm_.Cds_MensagemProf;
    // If updateRecord fails, nothing is stamped and the form stays answering.
    if (!DataMensagem->updateRecord())
        return;
    // The three stamp fields are saved before they are overwritten, so a failed apply can put them
    // back.
    const char* const carimbo[] = {"DATARESPOSTA", "HORARESPOSTA", "VISTO"};
    std::vector<Value> antes;
    for (const char* campo : carimbo)
        antes.push_back(ds.FieldByName(campo).value());
    ds.FieldByName("DATARESPOSTA").setAsDateTime(DataAtual());
    ds.FieldByName("HORARESPOSTA").setAsDateTime(HoraAtual());
    ds.FieldByName("VISTO").setAsInteger(1);
    // If the post fails, Aplica is not called and the form is left answering.
    if (!DataMensagem->post())
        return;
    try {
        dm_.Aplica(ds);
    } catch (...) {
        // Not stored: the answer stays open as typed, for F3 again or F5, and the
        // message does not claim to be answered.
        ds.edit();
        // The fields are restored after edit() puts the record back in edit, leaving the typed
        // answer in place.
        for (size_t i = 0; i < antes.size(); ++i)
            ds.FieldByName(carimbo[i]).setValue(antes[i]);
        MostraEstado();
        // The error is rethrown after restoring. Lendo(true) is never reached, so the form stays
        // answering.
        throw;
    }
    // Only a successful apply returns the form to reading mode.
    Lendo(true);
    DbGradeMensagem->setFocus();
    MostraEstado();
}

void TFrmMensagemProf::ActCancelarExecute() {
    if (!Editando())
        return;
    // Cancel drops the typed answer; the record is then shown as it was, and so are its pictures.
    DataMensagem->cancel();
    Lendo(true);
    DbGradeMensagem->setFocus();
    MostraEstado();
}

// In a QDialog, Escape, the window's close button and ActSair's close() all go through reject, so
// each is refused while editing.
void TFrmMensagemProf::reject() {
    if (Editando()) {
        Dialogs::instance().warning(windowTitle(),
                                    QStringLiteral("Atenção, Gravar ou Cancelar antes de Sair !!!..."));
        return;
    }
    QDialog::reject();
}

} // namespace cadernal

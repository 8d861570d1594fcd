/*
 * Screen that prints a class's diary. The class header picks the class and subject, and the period
 * combo sets the tick boxes through DocumentosDoPeriodo. The print and PDF actions pass the ticked
 * boxes to PreparaDiario and hand each returned document either to a blocking preview or to a
 * PastaDePdfs. aBimestre and aBimestre1 carry the diary's and the stub's period codes from the
 * combos' signals to the run. Both actions go through emite, which checks the class, builds the
 * request and reports server errors.
 */
#include "reports/printing/frm_impressao_diario.h"

#include "classroom/action_helpers.h"
#include "classroom/class_header.h"
#include "reports/pasta_de_pdfs.h"
#include "reports/printing/diary_run.h"
#include "server/login_context.h"
#include "server/tdm.h"
#include "ui/dialogs.h"
#include "ui/form_routines.h"
#include "ui/input_controls.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cadernal {

namespace {

const QString kTitulo = QStringLiteral("Impressão de Diário");

// "1º BIMESTRE" as a file name shows it: "1º Bimestre".
QString NomeDoPeriodo(const QString& item) {
    // Example: "1º BIMESTRE" lowers to "1º bimestre" and splits into "1º" and "bimestre", which
    // become "1º" and "Bimestre". SkipEmptyParts drops empty words, so p[0] always exists.
    QStringList palavras = item.toLower().split(' ', Qt::SkipEmptyParts);
    for (QString& p : palavras)
        p[0] = p[0].toUpper();
    return palavras.join(' ');
}

QCheckBox* Caixa(const char* name, const QString& texto, QWidget* parent) {
    auto* box = new QCheckBox(texto, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

TFrmImpressaoDiario::TFrmImpressaoDiario(TDM& dm, QWidget* owner) : OpeningDialog(owner), dm_(dm) {
    setObjectName("TFrmImpressaoDiario");
    setWindowTitle(kTitulo);
    askFolder = [](QWidget* parent) {
        return QFileDialog::getExistingDirectory(parent, QStringLiteral("Salvar os PDFs do Diário em"));
    };
    ActTurmaMateria = MakeAction(this, "ActTurmaMateria", QString(), QKeySequence(Qt::CTRL | Qt::Key_T),
                                 [this] { ActTurmaMateriaExecute(); });
    ActImprimir = MakeAction(this, "ActImprimir", QStringLiteral("F9 - &Imprimir Diário"), Qt::Key_F9,
                             [this] { ActImprimirExecute(); });
    ActSalvarPdf = MakeAction(this, "ActSalvarPdf", QStringLiteral("Ctrl+S - Salvar em &PDF"),
                              QKeySequence(Qt::CTRL | Qt::Key_S), [this] { ActSalvarPdfExecute(); });
    ActSair = MakeAction(this, "ActSair", QStringLiteral("F10 - &Sair"), Qt::Key_F10, [this] { accept(); });
    criaControles();
    ColoreFormulario(this);
}

void TFrmImpressaoDiario::criaControles() {
    Cabecalho = new ClassHeader(dm_, this, HeaderKind::Attendance);
    // Copies the header's shared control members into this screen's HeaderControls part, so
    // ComboBIMESTRE and EditIDTURMA used here are the header's widgets.
    HeaderControls::operator=(*Cabecalho);
    connect(Cabecalho, &ClassHeader::classEntered, this, [this] {
        // A newly entered class forgets the diary period until classLoaded fills the combos again.
        Cabecalho->clear();
        aBimestre.clear();
    });
    // The diary's periods end with the final result; the stub offers the same list.
    connect(Cabecalho, &ClassHeader::classLoaded, this, [this] {
        const ClassSelection& s = Selecao();
        ComboBIMESTRE->clear();
        ComboBIMESTRE1->clear();
        // Both combos get the same list, so the stub can take any of the diary's periods.
        for (const std::string& item : ListaPeriodosDoDiario(s.quantBim, Cabecalho->closesBySemester())) {
            ComboBIMESTRE->addItem(QString::fromStdString(item));
            ComboBIMESTRE1->addItem(QString::fromStdString(item));
        }
        ComboBIMESTRE->setCurrentIndex(0);
        // A QComboBox makes its first added item current, so the stub combo is set back to -1
        // here; the change signal then clears aBimestre1.
        ComboBIMESTRE1->setCurrentIndex(-1);
        // The first period is chosen: its boxes and its distribution row as if the teacher left it.
        periodoEscolhido();
    });
    // Leaving the period combo recomputes the boxes and the LANCADO label for the newly chosen
    // period.
    connect(Cabecalho, &ClassHeader::periodLeft, this, [this] { periodoEscolhido(); });
    DBTextLANCADO = new QLabel(this);
    DBTextLANCADO->setObjectName("DBTextLANCADO");
    QGridLayout* g = Cabecalho->Grade;
    g->addWidget(new QLabel(QStringLiteral("Fechado o Lançamento:"), Cabecalho), 5, 0);
    g->addWidget(DBTextLANCADO, 5, 1);

    auto* diario = new QGroupBox(QStringLiteral("DIÁRIO"), this);
    BoxPresenca = Caixa("BoxPresenca", QStringLiteral("Presença"), diario);
    BoxConteudo = Caixa("BoxConteudo", QStringLiteral("Conteúdo"), diario);
    BoxAvaliacao = Caixa("BoxAvaliacao", QStringLiteral("Avaliação"), diario);
    BoxCanhoto = Caixa("BoxCanhoto", QStringLiteral("Canhoto"), diario);
    ComboBIMESTRE1 = new TComboBox(diario);
    ComboBIMESTRE1->setObjectName("ComboBIMESTRE1");
    // Stays disabled until Canhoto is ticked; see canhotoMarcado.
    ComboBIMESTRE1->setEnabled(false);
    connect(BoxCanhoto, &QCheckBox::toggled, this, [this](bool marcado) { canhotoMarcado(marcado); });
    connect(ComboBIMESTRE1, &QComboBox::currentIndexChanged, this, [this](int) {
        // Index -1 gives an empty code, which PreparaDiario treats as no stub.
        aBimestre1 = ComboBIMESTRE1->currentIndex() < 0
                         ? std::string()
                         : CodigoDoDiario(ComboBIMESTRE1->currentText().toStdString());
    });
    auto* caixas = new QGridLayout(diario);
    caixas->addWidget(BoxPresenca, 0, 0);
    caixas->addWidget(BoxConteudo, 0, 1);
    caixas->addWidget(BoxAvaliacao, 1, 0);
    caixas->addWidget(BoxCanhoto, 1, 1);
    caixas->addWidget(new QLabel(QStringLiteral("Bimestre:"), diario), 2, 0);
    caixas->addWidget(ComboBIMESTRE1, 2, 1);

    BitBtn1 = MakeButton(ActImprimir, "BitBtn1", this);
    BitBtn3 = MakeButton(ActSalvarPdf, "BitBtn3", this);
    BitBtn2 = MakeButton(ActSair, "BitBtn2", this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn3);
    botoes->addStretch();
    botoes->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Cabecalho);
    layout->addWidget(diario);
    layout->addLayout(botoes);
}

void TFrmImpressaoDiario::FormShow() {
    // The picker lists the teacher's subjects; both travel in one read.
    const LoginContext& l = Login();
    dm_.fetchTogether([&] {
        dm_.Cds_Dados_MateriasdoProfessorP(l.idEmpresa, l.idExercicio, l.idProfessor);
        dm_.Cds_Dados_ConfiguracaodoAno(l.idEmpresa, l.idExercicio);
    });
    // A reopened screen starts with no class and no stub period.
    Cabecalho->clear();
    ComboBIMESTRE1->clear();
    EditIDTURMA->setFocus();
}

void TFrmImpressaoDiario::periodoEscolhido() {
    aBimestre = CodigoDoDiario(ComboBIMESTRE->currentText().toStdString());
    // A text that CodigoDoDiario cannot map leaves the boxes and the label as they were.
    if (aBimestre.empty())
        return;
    const DocumentosDoDiario d = DocumentosDoPeriodo(aBimestre);
    BoxPresenca->setEnabled(d.presenca);
    BoxConteudo->setEnabled(d.conteudo);
    BoxAvaliacao->setEnabled(d.avaliacao);
    // Avaliação is ticked whenever it is offered. Presence and content keep the teacher's ticks,
    // but lose them when disabled.
    BoxAvaliacao->setChecked(d.avaliacao);
    for (QCheckBox* box : {BoxPresenca, BoxConteudo})
        if (!box->isEnabled())
            box->setChecked(false);
    const LoginContext& l = Login();
    const ClassSelection& s = Selecao();
    // A failed read is shown and stops here, so DBTextLANCADO keeps its previous text.
    try {
        dm_.Cds_Dados_AvalicaoDistribuidaTurma(l.idEmpresa, l.idExercicio, s.idTurma, aBimestre);
    } catch (const std::exception& e) {
        Dialogs::instance().error(kTitulo, QString::fromUtf8(e.what()));
        return;
    }
    DataSet& distribuicao = dm_.Cds_AvaliacaoDistribuidaTurma;
    const bool temLinha = distribuicao.locate("ID_MATERIA", {Value(s.idMateria)});
    // With no distribution row for the subject the label is empty; a non-zero LANCADO shows "SIM"
    // and zero shows "NÃO".
    DBTextLANCADO->setText(!temLinha                                              ? QString()
                           : distribuicao.FieldByName("LANCADO").asInteger() != 0 ? QStringLiteral("SIM")
                                                                                  : QStringLiteral("NÃO"));
}

void TFrmImpressaoDiario::canhotoMarcado(bool marcado) {
    ComboBIMESTRE1->setEnabled(marcado);
    // Unticking forgets the stub period, so ticking again requires a new choice.
    if (!marcado) {
        ComboBIMESTRE1->setCurrentIndex(-1);
        aBimestre1.clear();
    }
}

void TFrmImpressaoDiario::ActTurmaMateriaExecute() {
    Cabecalho->chooseClass();
}

bool TFrmImpressaoDiario::emite(const std::function<void(const DocumentoDoDiario&)>& usa) {
    // An idTurma below 1 means no class is loaded.
    if (Selecao().idTurma < 1) {
        Dialogs::instance().warning(kTitulo, QStringLiteral("Atenção, Turma não Encontrada !!!..."));
        return false;
    }
    const DocumentosDoDiario pedidos{.presenca = BoxPresenca->isChecked(),
                                     .conteudo = BoxConteudo->isChecked(),
                                     .avaliacao = BoxAvaliacao->isChecked(),
                                     .canhoto = BoxCanhoto->isChecked()};
    // PreparaDiario and every document's emission run inside this try. A throw from the read or
    // from any document stops the rest, while documents already handed over stay printed or saved.
    try {
        for (const DocumentoDoDiario& documento :
             PreparaDiario(dm_, ClassContext{Login(), Selecao()}, aBimestre, pedidos,
                           QCoreApplication::applicationDirPath(), aBimestre1))
            usa(documento);
    } catch (const std::exception& e) {
        Dialogs::instance().error(kTitulo, QStringLiteral("Atenção, a impressão parou: %1").arg(e.what()));
        return false;
    }
    // Also true when PreparaDiario returned no documents.
    return true;
}

void TFrmImpressaoDiario::ActImprimirExecute() {
    // Returns nothing: emite has already shown any error.
    emite([this](const DocumentoDoDiario& d) { d.emite(NaVisualizacao(this)); });
}

void TFrmImpressaoDiario::ActSalvarPdfExecute() {
    // Checked before asking for a folder, so the teacher is never asked for one in vain; emite
    // repeats the check.
    if (Selecao().idTurma < 1) {
        Dialogs::instance().warning(kTitulo, QStringLiteral("Atenção, Turma não Encontrada !!!..."));
        return;
    }
    const QString caminho = askFolder(this);
    if (caminho.isEmpty())
        return;
    PastaDePdfs pasta(caminho);
    if (const QString recusa = pasta.recusa(); !recusa.isEmpty()) {
        Dialogs::instance().warning(kTitulo, recusa);
        return;
    }
    const ClassSelection& s = Selecao();
    // Example: class 12 with subject "Matemática" gives "Turma 12" and "Matemática". With the
    // period and the document name added, NomeDoPdf joins them with " - " into a name such as
    // "Turma 12 - Matemática - 1º Bimestre - Frequência.pdf".
    const QStringList turma{QStringLiteral("Turma %1").arg(s.idTurma), QString::fromStdString(s.materia)};
    const bool completo = emite([&](const DocumentoDoDiario& d) {
        // The stub's file takes the stub combo's text; every other document takes the diary
        // combo's.
        const QString periodo = NomeDoPeriodo((d.doCanhoto ? ComboBIMESTRE1 : ComboBIMESTRE)->currentText());
        // salva's result is dropped here; a failure only appears in mensagem.
        d.emite([&](report::Report& r) { pasta.salva(turma + QStringList{periodo, d.nome}, r); });
    });
    // The message shows after a complete run, even one with no documents, and after a stopped run
    // that saved at least one file. A stopped run that saved nothing leaves only emite's error.
    if (completo || !pasta.salvos().isEmpty())
        Dialogs::instance().information(kTitulo, pasta.mensagem());
}

} // namespace cadernal

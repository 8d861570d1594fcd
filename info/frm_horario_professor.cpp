/*
 * Draws the logged teacher's timetable for one shift in a 6×6 QTableWidget, with lesson periods as
 * rows and Monday to Saturday as columns. HorarioCellDelegate draws the cells. FormShow sets the
 * headers, picks the shift from the current hour and builds the grid. F2 clears and rebuilds it
 * for the shift chosen in the combo. MontaGrade writes into the items LimpaGrade creates, so
 * LimpaGrade must run before every MontaGrade. MontaGrade fetches Cds_ConsultaHorario and turns
 * its rows into cell texts with MontaTextosHorario. It passes the last row's room to the delegate,
 * then AjustaAlturas grows the rows to fit the texts.
 */
#include "info/frm_horario_professor.h"

#include "classroom/action_helpers.h"
#include "common/text_utils.h"
#include "info/horario_cell_delegate.h"
#include "info/horario_rules.h"
#include "server/login_context.h"
#include "server/tdm.h"
#include "ui/form_routines.h"
#include "ui/input_controls.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace cadernal {

namespace {

// kLinhas sizes both the rows and the columns: six periods and six weekdays happen to match.
constexpr int kLinhas = 6;                    // lesson periods
constexpr int kLarguraTitulos = 46;           // the periods' heading column
constexpr int kLarguraDia = 97;               // each weekday's column
constexpr int kAlturaInicial = 50;            // a row's height before a cell needs more
const QColor kFundoInformacao{255, 255, 225}; // the grid's information background

// Walks the dataset from first to eof, making one AulaHorario per row; the cursor is left past the
// last row, which is why MontaGrade calls last() afterwards.
std::vector<AulaHorario> Aulas(DataSet& ds) {
    std::vector<AulaHorario> aulas;
    for (ds.first(); !ds.eof(); ds.next())
        aulas.push_back({ds.FieldByName("HORARIO").asInteger(), ds.FieldByName("DIASEMANA").asString(),
                         ds.FieldByName("TURNO").asString(), ds.FieldByName("SALA").asString(),
                         ds.FieldByName("PROFESSOR").asString(), ds.FieldByName("NOMECLATURA").asString()});
    return aulas;
}

} // namespace

TFrmHorarioProfessor::TFrmHorarioProfessor(TDM& dm, QWidget* owner) : OpeningDialog(owner), dm_(dm) {
    setObjectName(QStringLiteral("FrmHorarioProfessor"));
    setWindowTitle(QStringLiteral("Horário do Professor"));

    ComboTURNO = new TComboBox(this);
    ComboTURNO->setObjectName(QStringLiteral("ComboTURNO"));
    ComboTURNO->addItems(
        {QStringLiteral("MATUTINO"), QStringLiteral("VESPERTINO"), QStringLiteral("NOTURNO")});

    ActMontar = MakeAction(this, "ActMontar", QStringLiteral("F2 - Montar Horário"), Qt::Key_F2,
                           [this] { ActMontarExecute(); });
    ActSair = MakeAction(this, "ActSair", QStringLiteral("F10 - &Sair"), Qt::Key_F10, [this] { close(); });

    // The fixed heading row and column are the grid's headers.
    GradeHorario = new QTableWidget(kLinhas, kLinhas, this);
    GradeHorario->setObjectName(QStringLiteral("GradeHorario"));
    // The grid is display only; texts change only through MontaGrade.
    GradeHorario->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GradeHorario->setWordWrap(true);
    QPalette palette = GradeHorario->palette();
    palette.setColor(QPalette::Base, kFundoInformacao);
    GradeHorario->setPalette(palette);
    delegate_ = new HorarioCellDelegate(GradeHorario);
    GradeHorario->setItemDelegate(delegate_);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("TURNO:"), this));
    topo->addWidget(ComboTURNO);
    topo->addWidget(MakeButton(ActMontar, "BitBtn1", this));
    topo->addStretch();
    topo->addWidget(MakeButton(ActSair, "BitFechar", this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(GradeHorario);
    // Width fits the heading column and six day columns plus slack: 46 + 6 × 97 + 40 = 668 pixels.
    resize(kLarguraTitulos + kLinhas * kLarguraDia + 40, 480);

    ColoreFormulario(this);
}

void TFrmHorarioProfessor::FormShow() {
    // Items must exist before MontaGrade sets their texts, so the grid is cleared first.
    LimpaGrade();
    GradeHorario->verticalHeader()->setFixedWidth(kLarguraTitulos);
    GradeHorario->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    GradeHorario->horizontalHeader()->setDefaultSectionSize(kLarguraDia);
    GradeHorario->setHorizontalHeaderLabels({QStringLiteral("SEGUNDA"), QStringLiteral("TERÇA"),
                                             QStringLiteral("QUARTA"), QStringLiteral("QUINTA"),
                                             QStringLiteral("SEXTA"), QStringLiteral("SÁBADO")});
    QStringList periodos;
    for (int linha = 1; linha <= kLinhas; ++linha)
        periodos << QStringLiteral("%1ºHR.").arg(linha);
    GradeHorario->setVerticalHeaderLabels(periodos);

    // The shift is chosen from the current hour, and MontaGrade then reads whatever text the combo
    // ends up showing.
    ComboTURNO->setCurrentText(QString::fromStdString(TurnoDaHora(HoraAtual())));
    MontaGrade(ComboTURNO->currentText());
    ComboTURNO->setFocus();
}

void TFrmHorarioProfessor::ActMontarExecute() {
    // Clearing first resets every row to 50 pixels and every cell to empty. Without it a shift
    // with fewer lessons would keep the previous texts, and rows would keep heights that
    // AjustaAlturas never shrinks.
    LimpaGrade();
    MontaGrade(ComboTURNO->currentText());
}

void TFrmHorarioProfessor::LimpaGrade() {
    for (int linha = 0; linha < kLinhas; ++linha) {
        GradeHorario->setRowHeight(linha, kAlturaInicial);
        for (int coluna = 0; coluna < kLinhas; ++coluna)
            GradeHorario->setItem(linha, coluna, new QTableWidgetItem);
    }
}

// Needs the 36 items that LimpaGrade creates; item() returns null for a cell without one.
void TFrmHorarioProfessor::MontaGrade(const QString& turno) {
    const LoginContext& login = Login();
    const std::string nome = turno.toStdString();
    DataSet& ds = dm_.Cds_ConsultaHorario;
    // The shift is sent in full and by its first letter, e.g. "VESPERTINO" and "V". On a failed
    // load the grid stays as LimpaGrade left it.
    if (!dm_.Cds_Dados_HorarioProfessor(login.idEmpresa, login.idExercicio, login.idProfessor, nome,
                                        LeftChars(nome, 1)))
        return;
    // textos is indexed [period][weekday], matching the grid's rows and columns.
    const TextosHorario textos = MontaTextosHorario(Aulas(ds), nome);
    // The dataset is left on its last row, whose room is the highlighted one.
    ds.last();
    delegate_->setSala(ds.FieldByName("SALA").asString());
    for (int linha = 0; linha < kLinhas; ++linha)
        for (int coluna = 0; coluna < kLinhas; ++coluna)
            GradeHorario->item(linha, coluna)->setText(QString::fromStdString(textos[linha][coluna]));
    // Row heights are fitted after all texts are set, since AjustaAlturas reads them back from the
    // items.
    AjustaAlturas();
    // Changing the delegate's room is not a model change, so the viewport is repainted to redraw
    // cells whose text stayed the same.
    GradeHorario->viewport()->update();
}

// Each row keeps the largest of its current height and every non-empty cell's wrapped text height
// plus both margins. The wrap width is the column width minus both margins. The height bound of
// 65536 is large enough that only the width decides the wrapping. For a 97-pixel column the text
// wraps at 97 − 2 × kMargem.
void TFrmHorarioProfessor::AjustaAlturas() {
    const QFontMetrics metrics(GradeHorario->font());
    const int margens = 2 * HorarioCellDelegate::kMargem;
    for (int linha = 0; linha < kLinhas; ++linha) {
        int altura = GradeHorario->rowHeight(linha);
        for (int coluna = 0; coluna < kLinhas; ++coluna) {
            const QRect limite(0, 0, GradeHorario->columnWidth(coluna) - margens, 1 << 16);
            const QString texto = GradeHorario->item(linha, coluna)->text();
            if (!texto.isEmpty())
                altura = std::max(altura,
                                  metrics.boundingRect(limite, HorarioCellDelegate::kFlags, texto).height() +
                                      margens);
        }
        GradeHorario->setRowHeight(linha, altura);
    }
}

} // namespace cadernal

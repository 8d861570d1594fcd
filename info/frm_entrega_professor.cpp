/*
 * Lists the teacher's classes and subjects from Cds_EntregueProfessor in a grid with four column
 * groups, one per bimester. Two cell drawers colour the grid. FlagColours paints the eight
 * BIMESTREn and TRAVADOn flags. PintaDatas paints the end dates and the delivery dates, asking
 * SituacaoDataEntrega about the row's TRAVADOn and DATAFIN_nB. A legend beside the F10 button
 * explains the three date colours. FormShow loads the rows for the logged company, exercise,
 * teacher and year.
 */
#include "info/frm_entrega_professor.h"

#include "classroom/action_helpers.h"
#include "info/entrega_rules.h"
#include "server/login_context.h"
#include "server/tdm.h"
#include "ui/data/data_source.h"
#include "ui/data/db_grid.h"
#include "ui/data/flag_colours.h"
#include "ui/form_routines.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

namespace cadernal {

namespace {

// Every per-bimester loop runs 1 to kBimestres, so field names and columns exist for bimesters 1
// to 4 only.
constexpr int kBimestres = 4;

// Builds a field name, e.g. Nome("DATAFIN_", 2, "B") gives "DATAFIN_2B" and Nome("TRAVADO", 3)
// gives "TRAVADO3".
std::string Nome(const char* prefixo, int bimestre, const char* sufixo = "") {
    return prefixo + std::to_string(bimestre) + sufixo;
}

// The bimester (1 to 4) of a field named prefix + digit + suffix; 0 for other fields.
int BimestreDe(const std::string& campo, const char* prefixo, const char* sufixo = "") {
    // Compares against each generated name in turn, e.g. "DATATRAVADO3" with prefix "DATATRAVADO"
    // gives 3, while "DATATRAVADO5" or "DATAFIN_3" gives 0.
    for (int b = 1; b <= kBimestres; ++b)
        if (campo == Nome(prefixo, b, sufixo))
            return b;
    return 0;
}

// The eight flag fields handed to FlagColours, in the order BIMESTRE1, TRAVADO1, BIMESTRE2 and so
// on.
std::vector<std::string> Flags() {
    std::vector<std::string> nomes;
    for (int b = 1; b <= kBimestres; ++b) {
        nomes.push_back(Nome("BIMESTRE", b));
        nomes.push_back(Nome("TRAVADO", b));
    }
    return nomes;
}

// End dates always green; delivery dates by where the bimester's diary stands.
void PintaDatas(QStyleOptionViewItem& option, const GridCell& cell) {
    const std::string& campo = cell.field.fieldName();
    // End-date cells are matched first and always painted green with white text, whatever their
    // value.
    if (BimestreDe(campo, "DATAFIN_", "B") > 0) {
        PintaCelula(option, CoresFlag::Verde, Qt::white);
        return;
    }
    // Any field that is neither an end date nor a delivery date is left to the other drawers
    // untouched.
    const int b = BimestreDe(campo, "DATATRAVADO");
    if (b == 0)
        return;
    const DataSet& ds = cell.dataSet;
    // Reads the same row's TRAVADOn and DATAFIN_nB, so each delivery date is coloured by its own
    // bimester's flag and last day.
    const Value travado = cell.value(ds.FieldByName(Nome("TRAVADO", b)));
    const Value dataFinal = cell.value(ds.FieldByName(Nome("DATAFIN_", b, "B")));
    // Today is read on every paint, so a cell turns red on the day after its bimester ends without
    // reloading.
    switch (SituacaoDataEntrega(travado, dataFinal, DataAtual())) {
    case SituacaoEntrega::Entregue:
        PintaCelula(option, CoresFlag::Verde, Qt::white);
        break;
    case SituacaoEntrega::Vencido:
        PintaCelula(option, CoresFlag::Vermelho, Qt::white);
        break;
    case SituacaoEntrega::AEntregar:
        PintaCelula(option, CoresFlag::Amarelo, Qt::black);
        break;
    case SituacaoEntrega::Indefinida:
        // Only the text colours change here, for normal and selected cells; the background keeps
        // the grid's zebra colour.
        option.palette.setColor(QPalette::Text, Qt::white);
        option.palette.setColor(QPalette::HighlightedText, Qt::white);
        break;
    }
}

// Two fixed columns, then four per bimester (end date, BIMESTREn, TRAVADOn, delivery date): 2 + 4
// × 4 = 18 columns.
std::vector<GridColumn> Colunas() {
    std::vector<GridColumn> colunas{{"Sala", "SALA", 48}, {"Nome da Matéria", "MATERIA", 200}};
    for (int b = 1; b <= kBimestres; ++b) {
        const QString n = QString::number(b);
        colunas.push_back({QStringLiteral("Dt. Final"), Nome("DATAFIN_", b, "B"), 88, Qt::AlignCenter});
        colunas.push_back(
            {n + QStringLiteral("º B"), Nome("BIMESTRE", b), 40, Qt::AlignCenter, Qt::AlignCenter});
        colunas.push_back(
            {n + QStringLiteral("º Tr."), Nome("TRAVADO", b), 40, Qt::AlignCenter, Qt::AlignCenter});
        colunas.push_back({QStringLiteral("Dt. Trav."), Nome("DATATRAVADO", b), 88, Qt::AlignCenter});
    }
    return colunas;
}

} // namespace

TFrmEntregaProfessor::TFrmEntregaProfessor(TDM& dm, QWidget* owner)
    : OpeningDialog(owner), dm_(dm), DataEntregue(new DataSource(&dm.Cds_EntregueProfessor, this)) {
    setObjectName(QStringLiteral("FrmEntregaProfessor"));
    setWindowTitle(QStringLiteral("Turma do Professor e Data Final e Bimestre e data de Entrega"));

    DbGrade = MakeGrid(this, "DbGrade", DataEntregue, Colunas());
    // The flags are coloured by FlagColours' RedWhenZero rule with white text.
    DbGrade->addCellDrawer(FlagColours(Flags(), FlagRule::RedWhenZero, Qt::white));
    DbGrade->addCellDrawer(PintaDatas);

    ActSair = MakeAction(this, "ActSair", QStringLiteral("F10 - &Sair"), Qt::Key_F10, [this] { close(); });
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(montaLegenda());
    rodape->addStretch();
    rodape->addWidget(MakeButton(ActSair, "BitSair", this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DbGrade);
    layout->addLayout(rodape);
    resize(1320, 480);

    ColoreFormulario(this);
}

// Builds three rows of a 16×16 colour square and its text, one row for each date colour PintaDatas
// uses; Indefinida has no row.
QWidget* TFrmEntregaProfessor::montaLegenda() {
    auto* legenda = new QWidget(this);
    legenda->setObjectName(QStringLiteral("Legenda"));
    auto* grade = new QGridLayout(legenda);
    const struct {
        QColor cor;
        const char* texto;
    } linhas[] = {{CoresFlag::Amarelo, "Diário a Entregar e [[ NÃO VENCIDO ]]"},
                  {CoresFlag::Vermelho, "Diário a Entregar e [[ VENCIDO ]]"},
                  {CoresFlag::Verde, "Diário Entregar para a Escola"}};
    int linha = 0;
    for (const auto& l : linhas) {
        auto* quadro = new QLabel(legenda);
        quadro->setFixedSize(16, 16);
        // A QLabel paints its Window colour only with auto-fill on; without it the square would
        // stay blank.
        quadro->setAutoFillBackground(true);
        QPalette palette = quadro->palette();
        palette.setColor(QPalette::Window, l.cor);
        quadro->setPalette(palette);
        grade->addWidget(quadro, linha, 0);
        grade->addWidget(new QLabel(QString::fromUtf8(l.texto), legenda), linha, 1);
        ++linha;
    }
    return legenda;
}

void TFrmEntregaProfessor::FormShow() {
    const LoginContext& login = Login();
    // Focus goes to the grid only when the load reports success.
    if (dm_.Cds_Dados_EntregueProfessor(login.idEmpresa, login.idExercicio, login.idProfessor, login.ano))
        DbGrade->setFocus();
}

} // namespace cadernal

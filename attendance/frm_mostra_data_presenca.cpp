/*
 * Shows the period's lesson-date records as a grid, with one row per lesson date and its number of
 * the day. The done, missed and substituted flags are painted red when zero. The total is taken
 * once when the dialog is built. The dataset cursor is then moved to the first lesson not yet
 * done, so the grid opens there. F10, the Sair button and Enter on the grid all accept, and the
 * record left current is the one the caller reads.
 */
#include "attendance/frm_mostra_data_presenca.h"

#include "ui/data/data_source.h"
#include "ui/data/db_grid.h"
#include "ui/data/flag_colours.h"
#include "ui/form_routines.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "server/tdm.h"

namespace cadernal {

TFrmMostraDataPresenca::TFrmMostraDataPresenca(TDM& dm, QWidget* owner) : QDialog(owner) {
    setObjectName("TFrmMostraDataPresenca");
    setWindowTitle("Aulas Lançadas");
    DataSet& pd = dm.Cds_PresencaData;
    DataSource1 = new DataSource(&pd, this);
    DbGrade = new DBGrid(this);
    DbGrade->setObjectName("DbGrade");
    DbGrade->setDataSource(DataSource1);
    DbGrade->setColumns({{"Data da Aula", "DATAAULA", 90, Qt::AlignCenter},
                         {"Gemi.", "GEMINADA", 40, Qt::AlignCenter},
                         {"Lançado", "FEITO", 55, Qt::AlignCenter},
                         {"Faltou", "BLOQUEADA", 55, Qt::AlignCenter},
                         {"Subst. ?", "REPOSICAO", 55, Qt::AlignCenter}});
    DbGrade->addCellDrawer(FlagColours({"FEITO", "BLOQUEADA", "REPOSICAO"}, FlagRule::RedWhenZero));
    // The count is read once here, so it is not refreshed later. An inactive dataset shows 0.
    LblTotal = new QLabel(QString::number(pd.active() ? pd.recordCount() : 0), this);
    LblTotal->setObjectName("LblTotal");
    BitSair = new QPushButton("F10-&Sair", this);
    BitSair->setObjectName("BitSair");
    auto* ActSair = new QAction(this);
    ActSair->setObjectName("ActSair");
    ActSair->setShortcut(Qt::Key_F10);
    addAction(ActSair);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel("Total de Aulas:", this));
    bottom->addWidget(LblTotal);
    bottom->addStretch();
    bottom->addWidget(BitSair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DbGrade);
    layout->addLayout(bottom);
    resize(360, 320);
    EstiloGrade(DbGrade, "gdsGradient");
    ColoreFormulario(this);
    // Moves to the first record with FEITO 0, or to the last record when every lesson is done. An
    // inactive dataset is left as it is.
    if (pd.active() && !pd.locate("FEITO", {Value(0)}))
        pd.last();
    connect(BitSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(ActSair, &QAction::triggered, this, &QDialog::accept);
    // Enter accepts with the highlighted record still current, so that record is the choice.
    connect(DbGrade, &DBGrid::enterPressed, this, &QDialog::accept);
}

} // namespace cadernal

#include "classroom/subject_picker.h"

#include "ui/data/data_source.h"
#include "ui/data/db_grid.h"
#include "ui/data/flag_colours.h"
#include "ui/form_routines.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "server/login_context.h"
#include "server/tdm.h"

namespace cadernal {

TFrmMateriaProfessorP::TFrmMateriaProfessorP(TDM& dm, QWidget* owner) : QDialog(owner), dm_(dm) {
    setObjectName("TFrmMateriaProfessorP");
    setWindowTitle("Matérias do Professor(a)");
    DataSource1 = new DataSource(&dm.Cds_MateriaProfessorP, this);
    DbGrade = new DBGrid(this);
    DbGrade->setObjectName("DbGrade");
    DbGrade->setDataSource(DataSource1);
    std::vector<GridColumn> columns = {{"Turma", "ID_TURMA", 40},
                                       {"Sala", "SALA", 40},
                                       {"Cód.Mat.", "ID_MATERIA", 50},
                                       {"Nome da Matéria", "MATERIA", 200}};
    const char* titles[] = {"1º Fe", "1º L.", "2º Fe", "2º L.", "3º Fe.", "3º L.", "4º Fe.", "4º L."};
    std::vector<std::string> flags;
    for (int n = 1; n <= 4; ++n) {
        for (const char* field : {"FECHADO", "BIMESTRE"}) {
            flags.push_back(field + std::to_string(n));
            columns.push_back({titles[flags.size() - 1], flags.back(), 40, Qt::AlignCenter});
        }
    }
    DbGrade->setColumns(std::move(columns));
    DbGrade->addCellDrawer(FlagColours(flags, FlagRule::RedWhenZero));
    BotaoSair = new QPushButton("Sair", this);
    BotaoSair->setObjectName("BotaoSair");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DbGrade);
    layout->addWidget(BotaoSair);
    resize(760, 360);
    EstiloGrade(DbGrade, "gdsGradient");
    ColoreFormulario(this);
    connect(DbGrade, &DBGrid::recordDoubleClicked, this, [this] { choose(); });
    connect(DbGrade, &DBGrid::enterPressed, this, [this] { choose(); });
    connect(BotaoSair, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmMateriaProfessorP::choose() {
    DataSet& m = dm_.Cds_MateriaProfessorP;
    if (!m.active() || m.isEmpty())
        return;
    Selecao() = ClassSelection{m.FieldByName("ID_TURMA").asInteger(), m.FieldByName("ID_MATERIA").asInteger(),
                               m.FieldByName("QUANTBIM").asInteger(), m.FieldByName("SERIE").asString(),
                               m.FieldByName("CURSO").asString(),     m.FieldByName("MATERIA").asString()};
    accept();
}

} // namespace cadernal

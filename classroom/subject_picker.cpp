/*
 * Lets a teacher choose a class and subject from one of three lists. Each list is described by a
 * SubjectPickerKind: the form and grid names, the TDM dataset shown, two flag prefixes and their
 * titles, whether flags are coloured, and an optional fetch. The constructor builds a grid of four
 * fixed columns plus eight flag columns. FormShow runs the fetch and focuses the grid when rows
 * came back, and choose stores the current row in the shared selection and accepts. The three form
 * classes each pick their kind and pass the grid to their DbGrade or DbGrade4 member.
 */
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

namespace {

// Titles are in the order the constructor creates flag columns: both prefixes for term 1, then
// term 2, and so on, eight in all.
const char* const kClosedAndLaunched[8] = {"1º Fe",  "1º L.", "2º Fe",  "2º L.",
                                           "3º Fe.", "3º L.", "4º Fe.", "4º L."};

const char* const kDeliveredAndLocked[8] = {"1º B", "1º Tr.", "2º B", "2º Tr.",
                                            "3º B", "3º Tr.", "4º B", "4º Tr."};

// kAttendance has no fetch, so FormShow leaves its list as it already is.
const SubjectPickerKind kAttendance{"TFrmMateriaProfessorP",
                                    "Matérias do Professor(a)",
                                    &TDM::Cds_MateriaProfessorP,
                                    "DbGrade",
                                    {"FECHADO", "BIMESTRE"},
                                    kClosedAndLaunched,
                                    true,
                                    nullptr};
const SubjectPickerKind kEvaluation{"TFrmMateriaProfessorA",
                                    "Matérias do Professor(a)",
                                    &TDM::Cds_MateriaProfessorA,
                                    "DbGrade4",
                                    {"FECHADO", "BIMESTRE"},
                                    kClosedAndLaunched,
                                    true,
                                    &TDM::Cds_Dados_MateriasdoProfessorA};
const SubjectPickerKind kGrades{"TFrmMateriaProfessor",
                                "Matéria do(a) Professor(a)",
                                &TDM::Cds_MateriaProfessor,
                                "DbGrade4",
                                {"BIMESTRE", "TRAVADO"},
                                kDeliveredAndLocked,
                                true,
                                &TDM::Cds_Dados_MateriasdoProfessor};

} // namespace

SubjectPicker::SubjectPicker(TDM& dm, QWidget* owner, const SubjectPickerKind& kind)
    : OpeningDialog(owner), dm_(dm), kind_(kind) {
    setObjectName(kind.formName);
    setWindowTitle(QString::fromUtf8(kind.caption));
    source_ = new DataSource(&(dm.*kind.list), this);
    grid_ = new DBGrid(this);
    grid_->setObjectName(kind.gridName);
    grid_->setDataSource(source_);
    const Qt::Alignment titleAlignment = kind.coloured ? Qt::AlignLeft : Qt::AlignCenter;
    std::vector<GridColumn> columns = {{"Turma", "ID_TURMA", 40, Qt::AlignLeft, titleAlignment},
                                       {"Sala", "SALA", 40, Qt::AlignLeft, titleAlignment},
                                       {"Cód.Mat.", "ID_MATERIA", 50, Qt::AlignLeft, titleAlignment},
                                       {"Nome da Matéria", "MATERIA", 200, Qt::AlignLeft, titleAlignment}};
    std::vector<std::string> flags;
    for (int n = 1; n <= 4; ++n) {
        for (int k = 0; k < 2; ++k) {
            // Field names are prefix plus term, and flags.size() - 1 indexes the matching title:
            // for kGrades the columns run "BIMESTRE1", "TRAVADO1", "BIMESTRE2" and on to
            // "TRAVADO4", and the third gets "2º B".
            flags.push_back(kind.flags[k] + std::to_string(n));
            columns.push_back({QString::fromUtf8(kind.titles[flags.size() - 1]), flags.back(), 40,
                               Qt::AlignCenter, titleAlignment});
        }
    }
    grid_->setColumns(std::move(columns));
    if (kind.coloured)
        grid_->addCellDrawer(FlagColours(flags, FlagRule::RedWhenZero));
    BotaoSair = new QPushButton("Sair", this);
    BotaoSair->setObjectName("BotaoSair");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addWidget(BotaoSair);
    resize(760, 360);
    EstiloGrade(grid_, "gdsGradient");
    ColoreFormulario(this);
    // Double click and Enter both go through choose; Sair only rejects, leaving the selection
    // untouched.
    connect(grid_, &DBGrid::recordDoubleClicked, this, [this] { choose(); });
    connect(grid_, &DBGrid::enterPressed, this, [this] { choose(); });
    connect(BotaoSair, &QPushButton::clicked, this, &QDialog::reject);
}

void SubjectPicker::FormShow() {
    if (!kind_.fetch)
        return;
    const LoginContext& l = Login();
    // Focus moves to the grid only when the fetch answered true and the list has rows; otherwise
    // it stays where it was.
    if ((dm_.*kind_.fetch)(l.idEmpresa, l.idExercicio, l.idProfessor) && !(dm_.*kind_.list).isEmpty())
        grid_->setFocus();
}

void SubjectPicker::choose() {
    DataSet& m = dm_.*kind_.list;
    // With an inactive or empty list nothing is chosen and the dialog stays open, so Enter on an
    // empty grid does nothing.
    if (!m.active() || m.isEmpty())
        return;
    // The selection is replaced whole from the current row before accept closes the dialog, so
    // nothing from an earlier choice survives and the opener can read it after exec.
    Selecao() = ClassSelection{m.FieldByName("ID_TURMA").asInteger(), m.FieldByName("ID_MATERIA").asInteger(),
                               m.FieldByName("QUANTBIM").asInteger(), m.FieldByName("SERIE").asString(),
                               m.FieldByName("CURSO").asString(),     m.FieldByName("MATERIA").asString()};
    accept();
}

TFrmMateriaProfessorP::TFrmMateriaProfessorP(TDM& dm, QWidget* owner)
    : SubjectPicker(dm, owner, kAttendance), DbGrade(grid()) {}

TFrmMateriaProfessorA::TFrmMateriaProfessorA(TDM& dm, QWidget* owner)
    : SubjectPicker(dm, owner, kEvaluation), DbGrade4(grid()) {}

TFrmMateriaProfessor::TFrmMateriaProfessor(TDM& dm, QWidget* owner)
    : SubjectPicker(dm, owner, kGrades), DbGrade4(grid()) {}

} // namespace cadernal

#pragma once

#include "classroom/opening_dialog.h"

class QAction;

namespace cadernal {

class DataSource;
class DBGrid;
class TDM;

// "Turma do Professor e Data Final e Bimestre e data de Entrega": the teacher's
// classes and subjects with, per bimester, its last day, whether the diary was
// launched and delivered and when, coloured so that overdue diaries stand out.
class TFrmEntregaProfessor : public OpeningDialog {
    Q_OBJECT
public:
    TFrmEntregaProfessor(TDM& dm, QWidget* owner = nullptr);

    DBGrid* DbGrade;  // one row per class and subject
    QAction* ActSair; // F10

protected:
    void FormShow() override;

private:
    QWidget* montaLegenda();

    TDM& dm_;                 // the data module holding Cds_EntregueProfessor
    DataSource* DataEntregue; // binds the grid to Cds_EntregueProfessor
};

} // namespace cadernal

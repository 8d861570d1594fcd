#pragma once

#include "classroom/opening_dialog.h"

class QAction;
class QTableWidget;

namespace cadernal {

class HorarioCellDelegate;
class TComboBox;
class TDM;

// "Horário do Professor": the logged teacher's week for one shift, weekdays by
// lesson periods, each lesson naming the room, the teacher and the subject. It keeps
// nothing but the grid: every F2 builds it again from the server.
class TFrmHorarioProfessor : public OpeningDialog {
    Q_OBJECT
public:
    TFrmHorarioProfessor(TDM& dm, QWidget* owner = nullptr);

    TComboBox* ComboTURNO;      // the shift shown
    QTableWidget* GradeHorario; // periods 1 to 6 by Monday to Saturday
    QAction* ActMontar;         // F2
    QAction* ActSair;           // F10

    void ActMontarExecute();

protected:
    void FormShow() override;

private:
    void LimpaGrade();
    void MontaGrade(const QString& turno);
    void AjustaAlturas();

    TDM& dm_;                       // the data module holding Cds_ConsultaHorario
    HorarioCellDelegate* delegate_; // draws the lesson cells (owned by the grid)
};

} // namespace cadernal

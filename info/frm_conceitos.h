#pragma once

#include "classroom/opening_dialog.h"

class QAction;

namespace cadernal {

class DataSource;
class DBGrid;
class TDM;

// "Conceitos da Escola": the school year's grading concepts, read only.
class TFrmConceitos : public OpeningDialog {
    Q_OBJECT
public:
    TFrmConceitos(TDM& dm, QWidget* owner = nullptr);

    DBGrid* DbGrade;  // type, letter, description and base of each concept
    QAction* ActSair; // closes the concepts and the screen

    void ActSairExecute();

protected:
    void FormShow() override;

private:
    TDM& dm_;                  // the data module holding Cds_Conceitos
    DataSource* DataConceitos; // binds the grid to Cds_Conceitos
};

} // namespace cadernal

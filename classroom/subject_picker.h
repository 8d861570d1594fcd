#pragma once

#include <QDialog>

class QPushButton;

namespace cadernal {

class DBGrid;
class DataSource;
class TDM;

// The subject picker of the attendance and content screens: the teacher's classes and
// subjects (Cds_MateriaProfessorP) with their closing and delivery flags; a
// double-click or Enter sets the class selection from the row and closes, "Sair"
// closes without changing it.
class TFrmMateriaProfessorP : public QDialog {
    Q_OBJECT
public:
    TFrmMateriaProfessorP(TDM& dm, QWidget* owner);

    DBGrid* DbGrade = nullptr;        // the subjects
    QPushButton* BotaoSair = nullptr; // "Sair"

private:
    void choose();

    TDM& dm_;
    DataSource* DataSource1 = nullptr; // over Cds_MateriaProfessorP
};

} // namespace cadernal

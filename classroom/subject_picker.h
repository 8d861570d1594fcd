#pragma once

#include "classroom/opening_dialog.h"

#include <cstdint>

class QPushButton;

namespace cadernal {

class DBGrid;
class DataSet;
class DataSource;
class TDM;

// What tells the subject pickers apart: the list they show, the grid's name, the
// caption and the flag pair of each bimester.
struct SubjectPickerKind {
    const char* formName;      // the picker's own name ("TFrmMateriaProfessorP")
    const char* caption;       // its window title
    DataSet TDM::*list;        // the teacher's class-subject list it shows
    const char* gridName;      // "DbGrade" or "DbGrade4"
    const char* flags[2];      // the two flag fields of a bimester, without its number
    const char* const* titles; // the eight flag columns' titles, bimester by bimester
    bool coloured;             // flag cells green, red when 0
    // Fetches the list when the picker shows; null: the screen has it open already.
    bool (TDM::*fetch)(int32_t fIDEMPRESA, int32_t fIDEXERCICIO, int32_t fIDPROFESSOR);
};

// The teacher's classes and subjects with a flag pair per bimester; a double-click or
// Enter on a row sets the program's class selection from it and closes, "Sair" closes
// without changing it. The three pickers of the class screens are its variants.
class SubjectPicker : public OpeningDialog {
    Q_OBJECT
public:
    SubjectPicker(TDM& dm, QWidget* owner, const SubjectPickerKind& kind);

    DBGrid* grid() const { return grid_; }
    QPushButton* BotaoSair = nullptr; // "Sair"

protected:
    void FormShow() override;

private:
    void choose();

    TDM& dm_;
    const SubjectPickerKind& kind_;
    DataSource* source_ = nullptr; // over the list
    DBGrid* grid_ = nullptr;       // the list
};

// The attendance and content screens' picker: closed and launched flags of Cds_MateriaProfessorP.
class TFrmMateriaProfessorP : public SubjectPicker {
public:
    TFrmMateriaProfessorP(TDM& dm, QWidget* owner);
    DBGrid* DbGrade = nullptr;
};

// The evaluation screens' picker: closed and launched flags of Cds_MateriaProfessorA,
// fetched when shown.
class TFrmMateriaProfessorA : public SubjectPicker {
public:
    TFrmMateriaProfessorA(TDM& dm, QWidget* owner);
    DBGrid* DbGrade4 = nullptr;
};

// The grade screens' picker: delivered and lock flags of Cds_MateriaProfessor.
class TFrmMateriaProfessor : public SubjectPicker {
public:
    TFrmMateriaProfessor(TDM& dm, QWidget* owner);
    DBGrid* DbGrade4 = nullptr;
};

} // namespace cadernal

#pragma once

#include "classroom/header_controls.h"

#include <QWidget>

#include <functional>
#include <string>

class QAction;
class QGridLayout;
class QLabel;

namespace cadernal {

class TDM;

// A focus change the teacher made (Tab, mouse, a screen's own move), not one a window
// or a popup caused: only those run the leave and enter rules of the header fields.
bool IsTeachersFocusChange(QEvent* event);

// Which header a screen shows: the picker it opens and the labels beside the class.
enum class HeaderKind {
    // Attendance and content: leaving the class field opens TFrmMateriaProfessorP; the periods of
    // the subject with the chosen period's days ("Período:").
    Attendance,
    // The evaluation overview: Enter in the class field or the button asks for the picker
    // (classRequested), the screen opening TFrmMateriaProfessorA and filling the bimester list;
    // the note type ("Tipo de Nota:") instead of the period's days.
    Evaluation,
    // A screen opened for the chosen class: the class and its labels shown, nothing to choose.
    Chosen,
    // The grade stub: like Evaluation (the note type, the picker asked for) and also on leaving
    // the class field; no period list.
    Stub,
};

// The header the class screens share for choosing a class: the class field, the subject picker's button, the
// class labels and the period list. Entering the class field or the period list and leaving the period list
// are announced; leaving the class field opens the subject picker (see HeaderKind for the others).
class ClassHeader : public QWidget, public HeaderControls {
    Q_OBJECT
public:
    ClassHeader(TDM& dm, QWidget* parent, HeaderKind kind = HeaderKind::Attendance);

    QLabel* LblPeridoBimestre = nullptr; // first and last day of the period (Attendance)
    QGridLayout* Grade = nullptr;        // where a screen adds its own header controls

    // Clears the class field, the class labels, the period list and the period text.
    void clear();
    // The class labels from the program's class selection, nothing read.
    void showSelection();
    // Shows the subject picker, then loads the chosen class (false and the teacher
    // told when no class was ever chosen).
    bool chooseClass();
    // Loads the class selection: the subject row, the class's lessons rows, the labels
    // and the period list; `false` and the teacher told when there is no class.
    bool loadClass();
    // The chosen period's code; empty when none.
    std::string periodCode() const;
    // Of the chosen subject row.
    bool closesBySemester() const;
    std::string noteType() const; // PONCON
    // Evaluation and Stub: asking for the picker triggers the screen's `picker` action; entering the
    // class field empties it, then `clearSheet` drops what the screen fetched for the last choice.
    void connectPicker(QAction* picker, QObject* screen, std::function<void()> clearSheet);

Q_SIGNALS:
    void classRequested(); // Evaluation: Enter in the class field or the picker's button
    void classEntered();
    void periodEntered();
    void periodLeft();
    void classLoaded(); // the class selection loaded and the period list filled

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDM& dm_;
    HeaderKind kind_;
    bool choosing_ = false; // the picker is up: focus changes are not the teacher's
};

} // namespace cadernal

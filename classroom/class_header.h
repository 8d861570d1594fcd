#pragma once

#include <QWidget>

#include <string>

class QGridLayout;
class QLabel;
class QToolButton;

namespace cadernal {

class TComboBox;
class TDM;
class TEdit;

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
class ClassHeader : public QWidget {
    Q_OBJECT
public:
    ClassHeader(TDM& dm, QWidget* parent, HeaderKind kind = HeaderKind::Attendance);

    TEdit* EditIDTURMA = nullptr;        // the class id
    QToolButton* BitBtn4 = nullptr;      // opens the subject picker
    QLabel* LabelPROF1 = nullptr;        // teacher's name
    QLabel* LabelSERIE = nullptr;        // series of the class
    QLabel* LabelCurso = nullptr;        // course of the class
    QLabel* LblMateria = nullptr;        // subject
    TComboBox* ComboBIMESTRE = nullptr;  // the periods of the subject
    QLabel* LblPeridoBimestre = nullptr; // first and last day of the period (Attendance)
    QLabel* LblTIPONOTA = nullptr;       // "PONTO", "CONCEITO" or "FREQUÊNCIA" (Evaluation)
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

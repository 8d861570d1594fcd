#pragma once

class QLabel;
class QToolButton;

namespace cadernal {

class TComboBox;
class TEdit;

// The controls of a ClassHeader that a screen reaches under its own control names: ClassHeader
// fills them and a screen inheriting this takes them with one assignment from its header.
struct HeaderControls {
    TEdit* EditIDTURMA = nullptr;       // the class id
    QToolButton* BitBtn4 = nullptr;     // opens the subject picker
    QLabel* LabelPROF1 = nullptr;       // teacher's name
    QLabel* LabelSERIE = nullptr;       // series of the class
    QLabel* LabelCURSO = nullptr;       // course of the class
    QLabel* LblMateria = nullptr;       // subject
    QLabel* LblTIPONOTA = nullptr;      // "PONTO", "CONCEITO" or "FREQUÊNCIA" (Evaluation, Stub)
    TComboBox* ComboBIMESTRE = nullptr; // the periods of the subject
};

} // namespace cadernal

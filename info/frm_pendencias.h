#pragma once

#include "classroom/opening_dialog.h"
#include "info/pendencias_rules.h"

#include <functional>
#include <vector>

class QAction;
class QLabel;
class QTableWidget;

namespace cadernal {

class TDM;

// "O que falta lançar": what the teacher still owes per class and subject against the timetable
// and the calendar (lessons without attendance or content, evaluations without marks, bimesters
// not closed, stubs not delivered), most urgent first. Enter opens the entry's screen at its
// class, period and date; the list is read again when that screen closes.
class TFrmPendencias : public OpeningDialog {
    Q_OBJECT
public:
    // Opens the screen of an entry, positioned on it (the program's: app/abre_pendencia.h).
    using AbrePendencia = std::function<void(const Pendencia&, QWidget* owner)>;

    TFrmPendencias(TDM& dm, AbrePendencia abre, QWidget* owner = nullptr);

    // What the last reading found, in the grid's order.
    const std::vector<Pendencia>& pendencias() const { return pendencias_; }

    QTableWidget* GradePendencias; // one row per entry
    QLabel* LblTotal;              // how many entries
    QAction* ActAbrir;             // Enter
    QAction* ActSair;              // F10

private:
    void Carrega();
    void ActAbrirExecute();

    TDM& dm_;
    AbrePendencia abre_;
    std::vector<Pendencia> pendencias_;
};

} // namespace cadernal

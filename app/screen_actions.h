#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace cadernal {

class TDM;

// Creates a fresh instance of a screen owned by the given window (see CriaFormulario).
using ScreenFactory = std::function<std::unique_ptr<QDialog>(QWidget* owner)>;

// What one menu action opens and what it closes afterwards.
struct ScreenAction {
    QString action;       // the action's name
    QString screen;       // the screen's class name
    ScreenFactory create; // empty while the screen is not part of the program yet
    QStringList datasets; // data-module datasets closed when the screen closes
};

// The screen-opening actions of the main menu over the program's data module. A
// screen joins the program by filling its factory here, e.g.
// `[&dm](QWidget* owner) { return CriaFormulario<TFrmConceitos>(owner, dm); }`.
std::vector<ScreenAction> ScreenActions(TDM& dm);

// Closes the named datasets of the data module (closing a closed one is harmless).
void FechaDatasets(TDM& dm, const QStringList& datasets);

} // namespace cadernal

#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace cadernal {

// Creates a fresh instance of a screen owned by the given window (see CriaFormulario).
using ScreenFactory = std::function<std::unique_ptr<QDialog>(QWidget* owner)>;

// What one menu action opens and what it closes afterwards.
struct ScreenAction {
    QString action;        // the action's name
    QString screen;        // the screen's class name
    ScreenFactory create;  // empty while the screen is not part of the program yet
    QStringList datasets;  // data-module datasets closed when the screen closes
};

// The screen-opening actions of the main menu. A screen joins the program by
// filling its factory here, e.g. `&CriaFormulario<TFrmConceitos>`.
std::vector<ScreenAction> ScreenActions();

} // namespace cadernal

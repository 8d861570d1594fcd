#pragma once

#include <QKeySequence>
#include <QString>

#include "ui/data/grid_column.h"

#include <exception>
#include <functional>
#include <vector>

class QAction;
class QToolButton;
class QWidget;

namespace cadernal {

class DataSource;
class DBGrid;

// A screen's action bound to its function key anywhere in the form; its handler runs
// through Protegido, so a failure shows a box instead of leaving the event loop.
QAction* CriaAcao(QWidget* form, const char* name, const QString& caption, const QKeySequence& key,
                  std::function<void()> handler);

// The button that runs an action and follows its text and enabled state.
QToolButton* CriaBotao(QAction* action, const char* name, QWidget* parent);

// A screen's read-only data grid over a data source, in the gradient drawing style.
DBGrid* CriaGrade(QWidget* form, const char* name, DataSource* source, std::vector<GridColumn> columns);

// Runs a screen step; a failure (a server refusal, a lost connection) is shown in
// the error box with its own text.
void Protegido(const std::function<void()>& step);

} // namespace cadernal

#pragma once

#include <QKeySequence>
#include <QString>

#include "ui/data/grid_column.h"

#include <functional>
#include <vector>

class QAction;
class QPushButton;
class QWidget;

namespace cadernal {

class DataSource;
class DBGrid;

// Runs a screen step; a failure (a server refusal, a lost connection) is shown in the
// error box under the screen's title, with its own text, instead of leaving the event loop.
void RunGuarded(const QString& title, const std::function<void()>& step);

// A screen's action (`ActBuscar`, ...) bound to its key anywhere in the form; its handler
// runs guarded under the form's title.
QAction* MakeAction(QWidget* form, const char* name, const QString& caption, const QKeySequence& key,
                    std::function<void()> handler);
// The same with a member of the form as the handler (&TFrmX::ActBuscarExecute).
template <class Form>
QAction* MakeAction(Form* form, const char* name, const QString& caption, const QKeySequence& key,
                    void (Form::*handler)()) {
    return MakeAction(form, name, caption, key,
                      std::function<void()>([form, handler] { (form->*handler)(); }));
}

// Whether a button follows its action's enabled state or stays as the screen sets it.
enum class FollowEnabled { Yes, No };

// The button that triggers an action; it never takes the focus from the grid or the
// fields. Its caption is the action's unless one is given.
QPushButton* MakeButton(QAction* action, const char* name, QWidget* parent, const QString& caption = {},
                        FollowEnabled follow = FollowEnabled::Yes);

// A screen's read-only data grid over a data source, in the gradient drawing style.
DBGrid* MakeGrid(QWidget* form, const char* name, DataSource* source, std::vector<GridColumn> columns);

} // namespace cadernal

/*
 * Builds the pieces of a screen: actions whose handlers run under RunGuarded, buttons that only
 * forward their clicks to an action, and styled grids. Because a button just triggers its action,
 * a shortcut and a click go through the same guarded handler and report failures the same way.
 */
#include "classroom/action_helpers.h"

#include "ui/data/db_grid.h"
#include "ui/dialogs.h"
#include "ui/form_routines.h"

#include <QAction>
#include <QPushButton>
#include <QWidget>

#include <exception>

namespace cadernal {

void RunGuarded(const QString& title, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        Dialogs::instance().error(title, QString::fromUtf8(e.what()));
    }
}

QAction* MakeAction(QWidget* form, const char* name, const QString& caption, const QKeySequence& key,
                    std::function<void()> handler) {
    auto* action = new QAction(caption, form);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut); // also while no control has the focus
    form->addAction(action);
    // The title is read when the action fires, not when it is made. With the form as context, Qt
    // drops the connection when the form is destroyed.
    QObject::connect(action, &QAction::triggered, form,
                     [form, handler = std::move(handler)] { RunGuarded(form->windowTitle(), handler); });
    return action;
}

QPushButton* MakeButton(QAction* action, const char* name, QWidget* parent, const QString& caption,
                        FollowEnabled follow) {
    auto* button = new QPushButton(caption.isEmpty() ? action->text() : caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    button->setMinimumHeight(30);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // The enabled state is copied now and again on every change signal of the action, which also
    // fires when its text or shortcut changes.
    if (follow == FollowEnabled::Yes) {
        button->setEnabled(action->isEnabled());
        QObject::connect(action, &QAction::changed, button,
                         [action, button] { button->setEnabled(action->isEnabled()); });
    }
    return button;
}

DBGrid* MakeGrid(QWidget* form, const char* name, DataSource* source, std::vector<GridColumn> columns) {
    auto* grid = new DBGrid(form);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setDataSource(source);
    grid->setColumns(std::move(columns));
    EstiloGrade(grid, QStringLiteral("gdsGradient"));
    return grid;
}

} // namespace cadernal

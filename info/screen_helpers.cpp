/*
 * Small builders the screens share. CriaAcao makes a shortcut action whose handler runs through
 * Protegido. CriaBotao shows such an action on a text-only button, and CriaGrade makes a styled
 * DBGrid over a data source. Each created object has the form or the given parent as its Qt
 * parent, so it is deleted with it.
 */
#include "info/screen_helpers.h"

#include "ui/data/db_grid.h"
#include "ui/dialogs.h"
#include "ui/form_routines.h"

#include <QAction>
#include <QToolButton>
#include <QWidget>

namespace cadernal {

QAction* CriaAcao(QWidget* form, const char* name, const QString& caption, const QKeySequence& key,
                  std::function<void()> handler) {
    auto* action = new QAction(caption, form);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    // The key fires only while focus is inside this form or its children, so two open screens can
    // bind the same function key.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    form->addAction(action);
    // With the form as the connection's context, the connection ends when the form is destroyed.
    // The handler is moved into the lambda, which owns it from then on.
    QObject::connect(action, &QAction::triggered, form,
                     [handler = std::move(handler)] { Protegido(handler); });
    return action;
}

QToolButton* CriaBotao(QAction* action, const char* name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumHeight(30);
    return button;
}

DBGrid* CriaGrade(QWidget* form, const char* name, DataSource* source, std::vector<GridColumn> columns) {
    auto* grid = new DBGrid(form);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setDataSource(source);
    grid->setColumns(std::move(columns));
    EstiloGrade(grid, QStringLiteral("gdsGradient"));
    return grid;
}

// Only std::exception and types derived from it are caught. Anything else thrown goes on to the
// caller.
void Protegido(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        Dialogs::instance().error(QStringLiteral("Erro"), QString::fromUtf8(e.what()));
    }
}

} // namespace cadernal

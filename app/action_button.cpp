/*
 * Builds a named button whose click triggers a named action. The action carries the shortcut and
 * is added to the form, so the key works across the whole dialog. The form is the Qt parent of
 * both and owns them.
 */
#include "app/action_button.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>

namespace cadernal {

QPushButton* ActionButton(QDialog* form, const char* name, const char* actionName, const QString& text,
                          Qt::Key key) {
    auto* action = new QAction(text, form);
    action->setObjectName(QLatin1String(actionName));
    action->setShortcut(QKeySequence(key));
    form->addAction(action);
    auto* button = new QPushButton(text, form);
    button->setObjectName(QLatin1String(name));
    // Without auto-default, Enter in a focused field does not press this button.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

} // namespace cadernal

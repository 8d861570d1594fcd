#pragma once

#include <QString>
#include <Qt>

class QDialog;
class QPushButton;

namespace cadernal {

// A screen's button run by its own action (objectName `actionName`) and shortcut key, so
// the key works wherever the focus is and tests find both by name.
QPushButton* ActionButton(QDialog* form, const char* name, const char* actionName, const QString& text,
                          Qt::Key key);

} // namespace cadernal

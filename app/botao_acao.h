#pragma once

#include <QString>
#include <Qt>

class QDialog;
class QPushButton;

namespace cadernal {

// A screen's button run by its own action (objectName `acao`) and shortcut key, so
// the key works wherever the focus is and tests find both by name.
QPushButton* BotaoDeAcao(QDialog* form, const char* nome, const char* acao, const QString& texto,
                         Qt::Key tecla);

} // namespace cadernal

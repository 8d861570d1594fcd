/*
 * Builds a named button whose click triggers a named action with a shortcut, following the same
 * steps as ActionButton. The action is added to the form, which owns both.
 */
#include "app/botao_acao.h"

#include <QAction>
#include <QDialog>
#include <QPushButton>

namespace cadernal {

QPushButton* BotaoDeAcao(QDialog* form, const char* nome, const char* acao, const QString& texto,
                         Qt::Key tecla) {
    auto* action = new QAction(texto, form);
    action->setObjectName(QLatin1String(acao));
    action->setShortcut(QKeySequence(tecla));
    form->addAction(action);
    auto* botao = new QPushButton(texto, form);
    botao->setObjectName(QLatin1String(nome));
    botao->setAutoDefault(false);
    QObject::connect(botao, &QPushButton::clicked, action, &QAction::trigger);
    return botao;
}

} // namespace cadernal

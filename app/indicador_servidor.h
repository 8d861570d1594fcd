#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace cadernal {

// The server-state indicator of the login and the configuration screens: a green and
// a red light at the same place and a message beside them.
struct IndicadorServidor {
    QLabel* verde;    // shown while the server answers
    QLabel* vermelha; // shown while it does not
    QLabel* mensagem; // the state in words, green or red

    // Makes the three controls with the given object names.
    static IndicadorServidor cria(QWidget* parent, const QString& nomeVerde, const QString& nomeVermelha);
    // The two lights and the message side by side, for the screen's layout.
    QHBoxLayout* emLinha() const;
    // Shows one light and the text in its colour; an empty text leaves the message as it was.
    void mostra(bool ativo, const QString& texto = {}) const;
};

} // namespace cadernal

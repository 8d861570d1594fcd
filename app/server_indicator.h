#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace cadernal {

// The server-state indicator of the login and the configuration screens: a green and
// a red light at the same place and a message beside them.
struct ServerIndicator {
    QLabel* green;   // shown while the server answers
    QLabel* red;     // shown while it does not
    QLabel* message; // the state in words, green or red

    // Makes the three controls with the given object names.
    static ServerIndicator make(QWidget* parent, const QString& greenName, const QString& redName);
    // The two lights and the message side by side, for the screen's layout.
    QHBoxLayout* inRow() const;
    // Shows one light and the text in its colour; an empty text leaves the message as it was.
    void show(bool answering, const QString& text = {}) const;
};

} // namespace cadernal

#pragma once

#include <QString>

class QLabel;

namespace cadernal {

// Shows that the screen waits on the server while it lives: the busy cursor and a
// status text, with the screen repainted first (a question box that was just answered
// no longer stands painted over it). The status line is cleared when it ends.
class BusyIndicator {
public:
    BusyIndicator(QLabel* statusLine, const QString& text);
    ~BusyIndicator();
    BusyIndicator(const BusyIndicator&) = delete;
    BusyIndicator& operator=(const BusyIndicator&) = delete;

private:
    QLabel* statusLine_; // where the text shows; may be null
};

} // namespace cadernal

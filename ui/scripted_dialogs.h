#pragma once

#include "ui/dialogs.h"

#include <QList>

#include <deque>

namespace cadernal {

// The test stand-in for the message boxes: records every box and answers the
// questions from a script, never blocking. Installed for its lifetime.
class ScriptedDialogs final : public Dialogs {
public:
    // One box as the user would have seen it.
    struct Shown {
        DialogKind kind;
        QString title;
        QString text;
        bool answer; // the answer given (questions only)
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Queues the answers of the next questions (true for Yes).
    void answer(std::initializer_list<bool> answers);
    // Queues what the next password boxes are given (nothing: cancelled).
    void typePasswords(std::initializer_list<std::optional<QString>> passwords);

    void message(DialogKind kind, const QString& title, const QString& text) override;
    // Answers from the script; a question nobody scripted is answered No and
    // counted in unscripted().
    bool question(const QString& title, const QString& text) override;
    // Types from the script; a box nobody scripted is cancelled and counted in unscripted().
    std::optional<QString> password(const QString& title, const QString& text, int maxLength) override;

    const QList<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    int unscripted() const { return unscripted_; }

private:
    Dialogs* previous_;                            // the instance in force before this one
    std::deque<bool> answers_;                     // answers still to give, first in front
    std::deque<std::optional<QString>> passwords_; // passwords still to type, first in front
    QList<Shown> shown_;                           // every box, in order
    int unscripted_ = 0;                           // questions asked after the script ran out
};

} // namespace cadernal

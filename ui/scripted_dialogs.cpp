/*
 * Stands in for Dialogs while it lives: construction installs it and keeps the instance it
 * displaced, destruction reinstalls that one, so instances nest and must end in reverse order.
 * Questions and password boxes each take the front of their own queue; an empty queue gives No or
 * a cancel and adds to unscripted_.
 */
#include "ui/scripted_dialogs.h"

#include <QStringList>

namespace cadernal {

ScriptedDialogs::ScriptedDialogs() : previous_(Dialogs::install(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    Dialogs::install(previous_);
}

void ScriptedDialogs::answer(std::initializer_list<bool> answers) {
    answers_.insert(answers_.end(), answers);
}

void ScriptedDialogs::message(DialogKind kind, const QString& title, const QString& text) {
    shown_.append({kind, title, text, false});
}

bool ScriptedDialogs::question(const QString& title, const QString& text) {
    bool reply = false;
    if (answers_.empty()) {
        ++unscripted_;
    } else {
        reply = answers_.front();
        answers_.pop_front();
    }
    shown_.append({DialogKind::Question, title, text, reply});
    return reply;
}

void ScriptedDialogs::typePasswords(std::initializer_list<std::optional<QString>> passwords) {
    passwords_.insert(passwords_.end(), passwords);
}

std::optional<QString> ScriptedDialogs::password(const QString& title, const QString& text, int) {
    std::optional<QString> typed;
    if (passwords_.empty()) {
        ++unscripted_;
    } else {
        typed = passwords_.front();
        passwords_.pop_front();
    }
    // For a password box, answer records whether something was typed rather than cancelled.
    shown_.append({DialogKind::Password, title, text, typed.has_value()});
    return typed;
}

QStringList ScriptedDialogs::texts() const {
    QStringList result;
    for (const Shown& box : shown_)
        result.append(box.text);
    return result;
}

} // namespace cadernal

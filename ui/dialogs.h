#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace cadernal {

// The kind of a message box.
enum class DialogKind { Information, Warning, Error, Question, Password };

// Every message box and yes/no question of the program goes through the one
// process-wide instance, so that tests can script the answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows a modal box of the given kind (not Question) and waits for OK.
    virtual void message(DialogKind kind, const QString& title, const QString& text) = 0;
    // Asks a Yes/No question; true for Yes.
    virtual bool question(const QString& title, const QString& text) = 0;
    // Asks for a password, hidden as it is typed (at most `maxLength` characters); nothing
    // when the teacher cancels.
    virtual std::optional<QString> password(const QString& title, const QString& text, int maxLength) = 0;

    void information(const QString& title, const QString& text) {
        message(DialogKind::Information, title, text);
    }
    void warning(const QString& title, const QString& text) { message(DialogKind::Warning, title, text); }
    void error(const QString& title, const QString& text) { message(DialogKind::Error, title, text); }

    // The instance in force: the real boxes unless another one was installed.
    static Dialogs& instance();
    // Puts `dialogs` in force (nullptr: the real boxes again) and answers the previous one.
    static Dialogs* install(Dialogs* dialogs);
};

// Modal QMessageBox boxes over the active window.
class MessageBoxDialogs final : public Dialogs {
public:
    void message(DialogKind kind, const QString& title, const QString& text) override;
    bool question(const QString& title, const QString& text) override;
    std::optional<QString> password(const QString& title, const QString& text, int maxLength) override;
};

} // namespace cadernal

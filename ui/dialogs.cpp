/*
 * Routes the program's messages, questions and password prompts through one replaceable object.
 * instance() answers whatever install() put in force, or a function-local MessageBoxDialogs when
 * nothing is installed. The real boxes are modal, parented to the active window, and block in
 * exec() until answered.
 */
#include "ui/dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace cadernal {

namespace {

// Not owned here; install(nullptr) brings back the built-in boxes.
Dialogs* installed = nullptr;

QMessageBox::Icon IconOf(DialogKind kind) {
    switch (kind) {
    case DialogKind::Information:
        return QMessageBox::Information;
    case DialogKind::Warning:
        return QMessageBox::Warning;
    case DialogKind::Error:
        return QMessageBox::Critical;
    case DialogKind::Question:
    case DialogKind::Password:
        break;
    }
    // Question and Password both fall through to the question icon.
    return QMessageBox::Question;
}

} // namespace

Dialogs& Dialogs::instance() {
    // Built on first call and lives until the program ends.
    static MessageBoxDialogs boxes;
    return installed != nullptr ? *installed : boxes;
}

Dialogs* Dialogs::install(Dialogs* dialogs) {
    Dialogs* previous = installed;
    installed = dialogs;
    return previous;
}

void MessageBoxDialogs::message(DialogKind kind, const QString& title, const QString& text) {
    QMessageBox box(IconOf(kind), title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool MessageBoxDialogs::question(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    // The buttons are relabelled in Portuguese. Only Yes answers true, so closing the box answers
    // false.
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> MessageBoxDialogs::password(const QString& title, const QString& text, int maxLength) {
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setLabelText(text);
    box.setTextEchoMode(QLineEdit::Password);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Cancelar"));
    // The length limit goes on the dialog's line edit, found among its children; if none is found,
    // no limit is set.
    if (auto* edit = box.findChild<QLineEdit*>())
        edit->setMaxLength(maxLength);
    // Cancel or closing the box answers an empty optional.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

} // namespace cadernal

#include "ui/dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace cadernal {

namespace {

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
        break;
    }
    return QMessageBox::Question;
}

} // namespace

Dialogs& Dialogs::instance() {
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
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
    return box.exec() == QMessageBox::Yes;
}

} // namespace cadernal

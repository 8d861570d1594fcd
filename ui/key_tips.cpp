/*
 * Gives a ribbon access keys: each key gets a hidden badge over its button and a window-wide
 * Alt+key shortcut, while an application-wide event filter watches Alt to show or hide the badges
 * and, while they are shown, sends the next key to the matching tip. altAlone_ and shown_ are the
 * state the filter and the shortcut handlers share.
 */
#include "ui/key_tips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QWidget>

namespace cadernal {

namespace {

// Parented to the ribbon, so it is deleted with it and its geometry is in ribbon coordinates; it
// stays hidden until setShown.
QLabel* Badge(const QString& key, QWidget* ribbon) {
    auto* badge = new QLabel(key, ribbon);
    badge->setObjectName(QStringLiteral("DicaTecla") + key);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFrameShape(QFrame::Box);
    badge->setAutoFillBackground(true);
    QPalette palette = badge->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 202));
    palette.setColor(QPalette::WindowText, Qt::black);
    badge->setPalette(palette);
    QFont font = badge->font();
    font.setBold(true);
    badge->setFont(font);
    badge->hide();
    return badge;
}

} // namespace

KeyTips::KeyTips(QWidget* ribbon) : QObject(ribbon), ribbon_(ribbon) {
    // Filtering the whole application sees key presses meant for any widget of the window, before
    // they reach it.
    qApp->installEventFilter(this);
}

void KeyTips::add(const QString& key, QWidget* anchor, std::function<void()> activate) {
    const QString upper = key.toUpper();
    // The key is stored upper-cased because keyPressed compares it with the typed text
    // upper-cased.
    tips_.push_back({upper, anchor, std::move(activate), Badge(upper, ribbon_)});
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Alt+") + upper), ribbon_);
    // Window context: Alt+key fires only while the ribbon's window is active.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, upper] { run(upper); });
}

QString KeyTips::keyOver(const QWidget* anchor) const {
    for (const Tip& tip : tips_) {
        if (tip.anchor == anchor)
            return tip.key;
    }
    return {};
}

bool KeyTips::answers() const {
    // An open popup, such as the application menu, keeps the keys for itself.
    return QApplication::activeWindow() == ribbon_->window() && QApplication::activePopupWidget() == nullptr;
}

bool KeyTips::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Comes before a shortcut runs, even one that then takes the key press away.
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Alt)
            altAlone_ = false;
        break;
    case QEvent::KeyPress:
        if (answers()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            return keyPressed(key->key(), key->text(), key->modifiers());
        }
        break;
    case QEvent::KeyRelease:
        if (answers() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt && altAlone_) {
            altAlone_ = false;
            setShown(!shown_);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        altAlone_ = false;
        if (shown_)
            setShown(false);
        break;
    case QEvent::WindowDeactivate:
        if (shown_ && watched == ribbon_->window())
            setShown(false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool KeyTips::keyPressed(int key, const QString& text, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Alt) {
        // Ctrl+Alt or Shift+Alt is not a lone Alt; returning false lets the Alt press go on.
        altAlone_ = (modifiers & ~Qt::AltModifier) == Qt::NoModifier;
        return false;
    }
    altAlone_ = false;
    if (!shown_)
        return false;
    setShown(false);
    // With the keys on screen a key runs its button; Esc only puts them away.
    return key == Qt::Key_Escape || run(text.toUpper());
}

bool KeyTips::run(const QString& key) {
    for (const Tip& tip : tips_) {
        // Disabled or hidden buttons are passed over, so a later tip with the same key can run
        // instead.
        if (tip.key == key && tip.anchor->isEnabled() && tip.anchor->isVisible()) {
            tip.run();
            return true;
        }
    }
    return false;
}

void KeyTips::setShown(bool shown) {
    shown_ = shown;
    for (const Tip& tip : tips_) {
        if (!shown || !tip.anchor->isVisible()) {
            tip.badge->hide();
            continue;
        }
        // Centred on the button's lower edge, so that it points at its button.
        const QSize size = tip.badge->sizeHint().expandedTo({18, 18});
        const QPoint centre =
            tip.anchor->mapTo(ribbon_, QPoint(tip.anchor->width() / 2, tip.anchor->height()));
        // For an 80-by-40 button the point is (40, 40) in its own coordinates; an 18-by-18 badge
        // then starts 9 left of and 18 above it, so its bottom rests on the button's lower edge.
        tip.badge->setGeometry(QRect(centre - QPoint(size.width() / 2, size.height()), size));
        tip.badge->raise();
        tip.badge->show();
    }
}

} // namespace cadernal

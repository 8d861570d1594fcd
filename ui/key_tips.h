#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QWidget;

namespace cadernal {

// A ribbon's access keys. Alt with a key runs what the key stands for; Alt pressed and
// released alone shows every key over its button, and the key alone then runs it (Esc,
// a click or another key puts the keys away). They answer only while the ribbon's
// window is the active one, so never under a screen opened from the menu.
class KeyTips : public QObject {
    Q_OBJECT
public:
    explicit KeyTips(QWidget* ribbon);

    // `key` (a letter) runs `activate` while `anchor` is enabled; its tip is drawn over `anchor`.
    void add(const QString& key, QWidget* anchor, std::function<void()> activate);
    // The key of a tip drawn over `anchor`; empty when none.
    QString keyOver(const QWidget* anchor) const;
    // Whether the keys are on screen.
    bool shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One access key.
    struct Tip {
        QString key;               // upper-case letter
        QWidget* anchor;           // the button it stands for
        std::function<void()> run; // what it runs
        QLabel* badge;             // the key drawn over the button while shown
    };

    bool answers() const;
    bool keyPressed(int key, const QString& text, Qt::KeyboardModifiers modifiers);
    bool run(const QString& key);
    void setShown(bool shown);

    QWidget* ribbon_;       // whose window the keys belong to
    std::vector<Tip> tips_; // in the order added
    bool altAlone_ = false; // Alt is down and no other key came with it
    bool shown_ = false;    // the tips are on screen
};

} // namespace cadernal

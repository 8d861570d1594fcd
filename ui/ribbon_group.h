#pragma once

#include <QFrame>
#include <QList>

class QAction;
class QHBoxLayout;
class QVBoxLayout;

namespace cadernal {

// One captioned group of a ribbon tab: large buttons, columns of up to three
// small buttons, and separators, left to right.
class RibbonGroup : public QFrame {
    Q_OBJECT
public:
    // What stands at one place of the group.
    enum class ItemKind { LargeButton, SmallButton, Separator };
    // One place of the group, in order; `action` is null for a separator.
    struct Item {
        ItemKind kind;
        QAction* action;
    };

    explicit RibbonGroup(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    const QList<Item>& items() const { return items_; }

    void addLargeButton(QAction* action);
    void addSmallButton(QAction* action);
    void addSeparator();

private:
    QString caption_;                    // shown under the buttons
    QList<Item> items_;                  // every place, in order
    QHBoxLayout* buttons_;               // the row of buttons and separators
    QVBoxLayout* smallColumn_ = nullptr; // the column small buttons go into, while not full
};

} // namespace cadernal

#pragma once

#include "ui/screen_tip.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace cadernal {

class KeyTips;
class RibbonGroup;

// The program's menu: a caption row with the application menu and the help
// button, a row of tabs, and under it the groups of the current tab.
class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* parent = nullptr);

    QString caption() const;
    void setCaption(const QString& caption);

    // Adds a tab; answers its index.
    int addTab(const QString& caption);
    int tabCount() const;
    QString tabCaption(int tab) const;
    // Adds a group at the right of the tab's groups.
    RibbonGroup* addGroup(int tab, const QString& caption);
    QList<RibbonGroup*> groups(int tab) const;

    // The menu under the application button, opened with Alt and its key tip.
    QMenu* applicationMenu() const { return applicationMenu_; }
    QString applicationKeyTip() const { return applicationKeyTip_; }
    void setApplicationKeyTip(const QString& key);

    // The access key of the buttons of `action` (added before): Alt and the key run it,
    // as does the key alone while the keys are shown (Alt pressed and released).
    void setKeyTip(QAction* action, const QString& key);
    QString keyTip(QAction* action) const;
    KeyTips* keyTips() const { return keyTips_; }

    // The action the help button at the right of the caption row runs.
    void setHelpAction(QAction* action);

    // The tip shown over every button of `action`.
    void setScreenTip(QAction* action, const ScreenTip& tip);
    ScreenTip screenTip(QAction* action) const { return tips_.value(action); }

private:
    QLabel* caption_;                 // the ribbon's caption, centred in the top row
    QToolButton* applicationButton_;  // opens the application menu
    QMenu* applicationMenu_;          // the application menu's actions
    QString applicationKeyTip_;       // the key that opens the application menu with Alt
    QToolButton* helpButton_;         // runs the help action
    QTabBar* tabs_;                   // one tab per page of groups
    QStackedWidget* pages_;           // the groups of each tab
    QHash<QAction*, ScreenTip> tips_; // screen tips by action
    KeyTips* keyTips_;                // the access keys of the buttons
};

} // namespace cadernal

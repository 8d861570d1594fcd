/*
 * Builds the menu widget from a caption row, a tab bar and a stack of pages kept on the same
 * index, each page a row of groups closed by a stretch. Key tips and screen tips are keyed by
 * QAction; key tips find their button by searching the pages for a tool button whose default
 * action it is, so the action's buttons must already be in a group.
 */
#include "ui/ribbon.h"

#include "ui/key_tips.h"
#include "ui/ribbon_group.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace cadernal {

namespace {

QHBoxLayout* GroupsRow(QStackedWidget* pages, int tab) {
    // tab must be an index addTab answered: the page's layout is the row it made.
    return static_cast<QHBoxLayout*>(pages->widget(tab)->layout());
}

} // namespace

Ribbon::Ribbon(QWidget* parent)
    : QWidget(parent), caption_(new QLabel), applicationButton_(new QToolButton),
      applicationMenu_(new QMenu(this)), helpButton_(new QToolButton), tabs_(new QTabBar),
      pages_(new QStackedWidget), keyTips_(new KeyTips(this)) {
    setObjectName(QStringLiteral("Ribbon"));
    setAutoFillBackground(true);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(226, 230, 236));
    setPalette(silver);
    // Plain weight whatever the window's font, so that the buttons stay narrow.
    QFont plain;
    plain.setWeight(QFont::Normal);
    setFont(plain);

    applicationButton_->setObjectName(QStringLiteral("BotaoAplicacao"));
    applicationButton_->setText(QStringLiteral("≡"));
    applicationButton_->setMenu(applicationMenu_);
    applicationButton_->setPopupMode(QToolButton::InstantPopup);
    helpButton_->setObjectName(QStringLiteral("BotaoAjuda"));
    helpButton_->setAutoRaise(true);
    helpButton_->hide();
    caption_->setAlignment(Qt::AlignCenter);

    auto* top = new QHBoxLayout;
    top->addWidget(applicationButton_);
    top->addWidget(caption_, 1);
    top->addWidget(helpButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(tabs_);
    layout->addWidget(pages_);
    // Tab i and page i are added together by addTab, so the tab index selects the matching page.
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
}

QString Ribbon::caption() const {
    return caption_->text();
}

void Ribbon::setCaption(const QString& caption) {
    caption_->setText(caption);
}

int Ribbon::addTab(const QString& caption) {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(2);
    // The stretch starts as the row's only item and stays last.
    row->addStretch(1);
    pages_->addWidget(page);
    return tabs_->addTab(caption);
}

int Ribbon::tabCount() const {
    return tabs_->count();
}

QString Ribbon::tabCaption(int tab) const {
    return tabs_->tabText(tab);
}

RibbonGroup* Ribbon::addGroup(int tab, const QString& caption) {
    auto* group = new RibbonGroup(caption);
    QHBoxLayout* row = GroupsRow(pages_, tab);
    // Before the stretch that keeps the groups packed to the left.
    row->insertWidget(row->count() - 1, group);
    return group;
}

QList<RibbonGroup*> Ribbon::groups(int tab) const {
    QList<RibbonGroup*> result;
    QHBoxLayout* row = GroupsRow(pages_, tab);
    for (int i = 0; i < row->count(); ++i) {
        // The stretch has no widget, so the cast gives null and it is skipped.
        if (auto* group = qobject_cast<RibbonGroup*>(row->itemAt(i)->widget()))
            result.append(group);
    }
    return result;
}

void Ribbon::setApplicationKeyTip(const QString& key) {
    applicationKeyTip_ = key;
    applicationButton_->setToolTip(key);
    // Each call registers one more tip for the button.
    keyTips_->add(key, applicationButton_, [this] { applicationButton_->showMenu(); });
}

void Ribbon::setKeyTip(QAction* action, const QString& key) {
    for (QToolButton* button : pages_->findChildren<QToolButton*>()) {
        // Only the first button found gets the tip; when none carries the action nothing is
        // registered.
        if (button->defaultAction() == action) {
            keyTips_->add(key, button, [action] { action->trigger(); });
            return;
        }
    }
}

QString Ribbon::keyTip(QAction* action) const {
    for (const QToolButton* button : pages_->findChildren<QToolButton*>()) {
        if (button->defaultAction() == action)
            return keyTips_->keyOver(button);
    }
    return {};
}

void Ribbon::setHelpAction(QAction* action) {
    helpButton_->setDefaultAction(action);
    helpButton_->show();
}

void Ribbon::setScreenTip(QAction* action, const ScreenTip& tip) {
    tips_.insert(action, tip);
    // A later tip for the same action replaces the earlier one; the buttons show the action's
    // tooltip.
    action->setToolTip(tip.toHtml());
}

} // namespace cadernal

/*
 * Lays out a group as one row of buttons above its caption: large buttons fill the row's height,
 * small buttons stack in columns, separators are vertical lines. smallColumn_ is the column still
 * open for small buttons; a large button or separator closes it, so the next small button starts a
 * new column. items_ records every addition in order.
 */
#include "ui/ribbon_group.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

namespace cadernal {

namespace {

constexpr int SmallButtonsPerColumn = 3;

QToolButton* MakeButton(QAction* action, Qt::ToolButtonStyle style, int iconSize) {
    auto* button = new QToolButton;
    button->setDefaultAction(action);
    button->setToolButtonStyle(style);
    button->setIconSize({iconSize, iconSize});
    button->setAutoRaise(true);
    // The name is the action's with a prefix, so the button can be found by object name from its
    // action's.
    button->setObjectName(QStringLiteral("Botao") + action->objectName());
    return button;
}

// Large buttons stand side by side; their captions wrap so that a whole ribbon
// fits a 1024-pixel screen.
constexpr qsizetype LargeCaptionLine = 10;

// Wraps a caption into lines of at most LargeCaptionLine characters at blanks
// (a longer word stays whole on its own line).
QString Wrapped(const QString& caption) {
    QStringList lines;
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) {
        // "Novo Pedido de Venda" gives "Novo", then "Pedido de" (9 characters), then "Venda" on
        // its own, as "Pedido de Venda" would be 15.
        if (!lines.isEmpty() && lines.last().size() + 1 + word.size() <= LargeCaptionLine)
            lines.last() += u' ' + word;
        else
            lines.append(word);
    }
    return lines.join(u'\n');
}

} // namespace

RibbonGroup::RibbonGroup(const QString& caption, QWidget* parent)
    : QFrame(parent), caption_(caption), buttons_(new QHBoxLayout) {
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(2);
    buttons_->setSpacing(0);
    layout->addLayout(buttons_, 1);
    auto* label = new QLabel(caption);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void RibbonGroup::addLargeButton(QAction* action) {
    // Sets the action's icon text, which every button of the action shows; its text stays whole.
    action->setIconText(Wrapped(action->text()));
    auto* button = MakeButton(action, Qt::ToolButtonTextUnderIcon, 32);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    buttons_->addWidget(button);
    smallColumn_ = nullptr;
    items_.append({ItemKind::LargeButton, action});
}

void RibbonGroup::addSmallButton(QAction* action) {
    // Four small buttons in a row make a column of three and a column of one.
    if (smallColumn_ == nullptr || smallColumn_->count() == SmallButtonsPerColumn) {
        smallColumn_ = new QVBoxLayout;
        smallColumn_->setSpacing(0);
        buttons_->addLayout(smallColumn_);
    }
    auto* button = MakeButton(action, Qt::ToolButtonTextBesideIcon, 16);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    smallColumn_->addWidget(button);
    items_.append({ItemKind::SmallButton, action});
}

void RibbonGroup::addSeparator() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    buttons_->addWidget(line);
    smallColumn_ = nullptr;
    items_.append({ItemKind::Separator, nullptr});
}

} // namespace cadernal

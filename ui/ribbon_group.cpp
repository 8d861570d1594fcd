#include "ui/ribbon_group.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace cadernal {

namespace {

constexpr int SmallButtonsPerColumn = 3;

QToolButton* MakeButton(QAction* action, Qt::ToolButtonStyle style, int iconSize)
{
    auto* button = new QToolButton;
    button->setDefaultAction(action);
    button->setToolButtonStyle(style);
    button->setIconSize({iconSize, iconSize});
    button->setAutoRaise(true);
    button->setObjectName(QStringLiteral("Botao") + action->objectName());
    return button;
}

// Breaks a long caption into two lines at the blank nearest its middle, so that
// large buttons stay narrow.
QString TwoLines(const QString& caption)
{
    const int middle = caption.size() / 2;
    int best = -1;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u' ' && (best < 0 || std::abs(i - middle) < std::abs(best - middle)))
            best = i;
    }
    if (best < 0)
        return caption;
    QString wrapped = caption;
    wrapped[best] = u'\n';
    return wrapped;
}

} // namespace

RibbonGroup::RibbonGroup(const QString& caption, QWidget* parent)
    : QFrame(parent), caption_(caption), buttons_(new QHBoxLayout)
{
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    buttons_->setSpacing(2);
    layout->addLayout(buttons_, 1);
    auto* label = new QLabel(caption);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

void RibbonGroup::addLargeButton(QAction* action)
{
    action->setIconText(TwoLines(action->text()));
    auto* button = MakeButton(action, Qt::ToolButtonTextUnderIcon, 32);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    buttons_->addWidget(button);
    smallColumn_ = nullptr;
    items_.append({ItemKind::LargeButton, action});
}

void RibbonGroup::addSmallButton(QAction* action)
{
    if (smallColumn_ == nullptr || smallColumn_->count() == SmallButtonsPerColumn) {
        smallColumn_ = new QVBoxLayout;
        smallColumn_->setSpacing(0);
        buttons_->addLayout(smallColumn_);
    }
    auto* button = MakeButton(action, Qt::ToolButtonTextBesideIcon, 16);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    smallColumn_->addWidget(button);
    items_.append({ItemKind::SmallButton, action});
}

void RibbonGroup::addSeparator()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    buttons_->addWidget(line);
    smallColumn_ = nullptr;
    items_.append({ItemKind::Separator, nullptr});
}

} // namespace cadernal

#pragma once

#include "ui/ribbon_group.h"

#include <vector>

namespace cadernal {

// The image size of an action list's buttons.
enum class ActionListKind { Large, Small };

// One action of the main menu.
struct MenuActionDef {
    const char* name;
    const char* caption;
    ActionListKind list;
    const char* category;
    const char* shortcut;  // empty for none
};

// One place of a ribbon group: a button and its action, or a separator.
struct RibbonItemDef {
    RibbonGroup::ItemKind kind;
    const char* action;  // null for a separator
};

// One group of the "Digitação" tab.
struct RibbonGroupDef {
    const char* caption;
    std::vector<RibbonItemDef> items;
};

// The tip of one action's buttons.
struct ScreenTipDef {
    const char* action;
    const char* header;
    const char* description;
};

// The footer every screen tip of the menu shows.
inline constexpr const char* RodapeDica = "Precione F1 Para Obter Ajuda.";

const std::vector<MenuActionDef>& MenuActions();
const std::vector<RibbonGroupDef>& RibbonGroups();
const std::vector<ScreenTipDef>& MenuScreenTips();

} // namespace cadernal

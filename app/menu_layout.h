#pragma once

#include "ui/ribbon_group.h"

#include <vector>

namespace cadernal {

// The image size of an action list's buttons.
enum class ActionListKind { Large, Small };

// One action of the main menu.
struct MenuActionDef {
    const char* name;     // the action's objectName
    const char* caption;  // button and menu text
    ActionListKind list;  // which action list holds it
    const char* category; // its category inside that list
    const char* shortcut; // empty for none
    const char* keyTip;   // the ribbon's access key of its buttons; empty for none
};

// One place of a ribbon group: a button and its action, or a separator.
struct RibbonItemDef {
    RibbonGroup::ItemKind kind; // large or small button, or separator
    const char* action;         // null for a separator
};

// One group of the "Digitação" tab.
struct RibbonGroupDef {
    const char* caption;              // shown under the group
    std::vector<RibbonItemDef> items; // left to right
};

// The tip of one action's buttons.
struct ScreenTipDef {
    const char* action;      // the action whose buttons show the tip
    const char* header;      // the tip's bold first line
    const char* description; // the tip's text
};

// The footer every screen tip of the menu shows.
inline constexpr const char* RodapeDica = "Precione F1 Para Obter Ajuda.";

const std::vector<MenuActionDef>& MenuActions();
const std::vector<RibbonGroupDef>& RibbonGroups();
const std::vector<ScreenTipDef>& MenuScreenTips();

} // namespace cadernal

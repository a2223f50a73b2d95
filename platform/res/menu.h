// The menus behind HMENU handles, for the parts that draw and track them (menu bar, popups).
#pragma once

#include <string>
#include <vector>

#include "ce/resources.h"

namespace ce::res {

struct MenuItem {
    UINT flags = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR
    UINT id = 0;     // command id; 0 for separators and popups
    std::u16string text;
    HMENU popup = nullptr;  // with MF_POPUP: the popup, owned by this menu
};

struct Menu {
    bool isPopup = false;  // made by CreatePopupMenu (or a popup of a loaded menu)
    std::vector<MenuItem> items;
};

// The menu behind a handle, or nullptr for a handle that is none.
Menu* FindMenu(HMENU menu);

}  // namespace ce::res

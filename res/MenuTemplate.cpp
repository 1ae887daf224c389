// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/MenuTemplate.h"

#include <array>

#include "res/ResourceIds.h"

namespace hushline::res {

namespace {

constexpr MenuItem kSeparator{0, "", 0};

const std::array kNetworkListItems = {
    MenuItem{kMenuBlock, "Block", kBitmapMenuBlock},
    kSeparator,
    MenuItem{kMenuUnblock, "Unblock", kBitmapMenuUnblock},
    kSeparator,
    MenuItem{kMenuBlockAll, "Block All", kBitmapMenuBlock},
    kSeparator,
    MenuItem{kMenuUnblockAll, "Unblock All", kBitmapMenuUnblock},
    kSeparator,
    MenuItem{kMenuVisitWebsite, "Visit Website", kBitmapMenuVisit},
    // After the template's own items, so that none of them moves.
    kSeparator,
    MenuItem{kMenuTimedBlock, "Block for a While...", kBitmapMenuBlock},
};

const std::array kCustomListItems = {
    MenuItem{kMenuEdit, "Edit", kBitmapMenuEdit},
    kSeparator,
    MenuItem{kMenuRemove, "Remove", kBitmapMenuRemove},
    kSeparator,
    MenuItem{kMenuCopyName, "Copy Social Name", kBitmapMenuCopy},
    kSeparator,
    MenuItem{kMenuCopyWebsiteList, "Copy Website List", kBitmapMenuCopy},
};

const std::array kMenus = {
    MenuTemplate{kMenuNetworkList, "Menu", kNetworkListItems},
    MenuTemplate{kMenuCustomList, "Menu_Source", kCustomListItems},
};

}  // namespace

const MenuTemplate* FindMenuTemplate(int id) {
    for (const MenuTemplate& menu : kMenus)
        if (menu.id == id) return &menu;
    return nullptr;
}

}  // namespace hushline::res

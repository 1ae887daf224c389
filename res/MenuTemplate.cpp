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
};

const std::array kMenus = {
    MenuTemplate{kMenuNetworkList, "Menu", kNetworkListItems},
};

}  // namespace

const MenuTemplate* FindMenuTemplate(int id) {
    for (const MenuTemplate& menu : kMenus)
        if (menu.id == id) return &menu;
    return nullptr;
}

}  // namespace hushline::res

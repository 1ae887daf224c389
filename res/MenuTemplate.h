// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

namespace hushline::res {

// One entry of a pop-up menu: a command with its text and the bitmap shown beside it, or
// a separator (command 0).
struct MenuItem {
    int command;
    const char* text;
    int bitmapId;
};

struct MenuTemplate {
    int id;
    const char* popupTitle;  // the menu's first (and only) pop-up
    std::span<const MenuItem> items;
};

// The menu with that id, or nullptr.
const MenuTemplate* FindMenuTemplate(int id);

}  // namespace hushline::res

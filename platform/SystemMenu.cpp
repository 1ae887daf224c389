// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemMenu.h"

#include <windows.h>

namespace hushline {

namespace {

// Extends and lists a window's system menu and picks the command out of a window message. The menu
// is fetched anew from the window handle on each call, so nothing is kept here.
HWND AsWindow(std::uintptr_t window) { return reinterpret_cast<HWND>(window); }

}  // namespace

bool SystemMenu::AppendItem(std::uintptr_t window, unsigned command, const std::string& text) {
    if (text.empty() || !IsWindow(AsWindow(window))) return false;
    // FALSE asks for the window's own copy, which can be changed; TRUE would reset the menu and
    // drop added items.
    HMENU menu = GetSystemMenu(AsWindow(window), FALSE);
    if (menu == nullptr) return false;
    return AppendMenuA(menu, MF_SEPARATOR, 0, nullptr) != 0 &&
           AppendMenuA(menu, MF_STRING, command, text.c_str()) != 0;
}

std::vector<SystemMenu::Item> SystemMenu::Items(std::uintptr_t window) {
    std::vector<Item> items;
    if (!IsWindow(AsWindow(window))) return items;
    HMENU menu = GetSystemMenu(AsWindow(window), FALSE);
    if (menu == nullptr) return items;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info{};
        // GetMenuItemInfoA overwrites cch with the text's length, so the structure is set up
        // afresh for each item.
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
        char text[256] = {0};
        info.dwTypeData = text;
        info.cch = sizeof text - 1;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        if ((info.fType & MFT_SEPARATOR) != 0) {
            items.push_back({0, std::string()});
        } else {
            items.push_back({info.wID, std::string(text)});
        }
    }
    return items;
}

unsigned SystemMenu::SystemCommandOf(const void* message) {
    const auto* msg = static_cast<const MSG*>(message);
    if (msg == nullptr || msg->message != WM_SYSCOMMAND) return 0;
    // A command comes back unchanged only when its low four bits are zero: 0x0010 stays, 0x0012
    // arrives as 0x0010.
    return static_cast<unsigned>(msg->wParam & 0xFFF0);
}

}  // namespace hushline

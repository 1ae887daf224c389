// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hushline {

// A window's system menu, the one behind its icon and Alt+Space (Windows only): the main
// window adds its About item there and learns from WM_SYSCOMMAND when it is chosen. The
// window is given as its native handle (an HWND); call from the thread that owns it.
class SystemMenu {
public:
    struct Item {
        unsigned command;  // 0 for a separator
        std::string text;
    };

    // Appends a separator and then a string item with `command` and `text`. False, with
    // nothing added, when the window has no system menu or the text is empty.
    static bool AppendItem(std::uintptr_t window, unsigned command, const std::string& text);
    // Every item of the window's system menu in order; empty when it has none.
    static std::vector<Item> Items(std::uintptr_t window);
    // When `message` (a native MSG) is WM_SYSCOMMAND: its command with the low four bits,
    // which the system uses itself, cleared. 0 for every other message.
    static unsigned SystemCommandOf(const void* message);
};

}  // namespace hushline

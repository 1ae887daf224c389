// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hushline::ui {

// The messages only the window's program gives: those of its start with administrator
// rights. Every message it shares with the command line comes from OutcomeMessages.

inline constexpr const char* kMessagePkexecMissing =
    "Tessaly Hushline changes the system hosts file and needs administrator rights to do so, but pkexec, which "
    "asks for them, is not installed.\n\nStart Tessaly Hushline from a terminal with:\nsudo hushline";
inline constexpr const char* kMessageNoXWayland =
    "Tessaly Hushline needs administrator rights, and with them it can show its window on a Wayland desktop only "
    "through XWayland, which this session does not offer.\n\nLog in to a session with XWayland or X11 and start "
    "Tessaly Hushline again.";

}  // namespace hushline::ui

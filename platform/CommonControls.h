// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hushline {

// The system's common control classes (list view, header, tooltips and the rest of the
// classic set), registered for the process at start-up before any window is made
// (Windows only). Qt draws the program's own controls; the system's dialogs that it
// opens, such as the Save dialog, use these classes.
class CommonControls {
public:
    // Registers the full classic set (ICC_WIN95_CLASSES). True when the system did.
    static bool Register();
};

}  // namespace hushline

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hushline {

// The command line as the install put it: the program the system's own scheduler runs
// (systemd's units, Windows' tasks). Only that program, on the system's own files,
// switches them. Safe from any thread.
class InstalledProgram {
public:
    // Its full path: where the package puts it, or on Windows in the folder the installer
    // recorded (HKEY_LOCAL_MACHINE, HUSHLINE_REGISTRY_KEY, InstallDir); empty on Windows
    // while nothing is installed. On Windows in the code page of the file calls.
    static std::string CommandLinePath();
    // Whether the running program is the installed one: on Windows any program in the
    // folder the installer recorded (the window or the command line, however the path to
    // it is written), elsewhere the command line at its installed path.
    static bool IsThisProgram();
};

}  // namespace hushline

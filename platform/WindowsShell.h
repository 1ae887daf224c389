// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hushline {

// Starting other programs the Windows way (Windows only): the shell's "open" verb for an
// address or a document, and a new process from a command line. Neither waits for the
// program it starts.
class WindowsShell {
public:
    // Asks the shell to open `target` with the program associated with it, in the normal
    // show state; true when the shell's result is 32 or more.
    static bool Open(const std::string& target);
    // Creates a process from the command line alone (program path first), shown
    // maximized, without a console window, with this process's environment and folder and
    // no inherited handles; its handles are let go at once. True when it was created.
    static bool StartProcess(const std::string& commandLine);
};

}  // namespace hushline

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hushline::ui {

// Starting other programs on the user's behalf: the desktop's opener for an address or a
// file, and a process from a command line. Tests record the calls instead.
class Launcher {
public:
    virtual ~Launcher() = default;
    // Opens the target with the program the desktop associates with it; true when the
    // desktop took it.
    virtual bool ShellOpen(const std::string& target) = 0;
    // Starts a program from a complete command line (program first) without waiting;
    // true when it started.
    virtual bool LaunchCommandLine(const std::string& commandLine) = 0;
    // Opens a local file with the desktop's default application for its type; true when
    // the desktop took it.
    virtual bool OpenWithDefaultApplication(const std::string& filePath) = 0;
};

// Opens an address, a local file or a hosts-file line ("0.0.0.0 host") in the browser;
// when the desktop cannot open it, starts the fallback browser with it. Any text that
// holds "0.0.0.0" is taken for a hosts-file line: give a file to OpenFileInBrowser.
void OpenInBrowser(const std::string& text, Launcher& launcher);
// Opens a local file (an HTML report) in the browser as the file it is, whatever its path
// holds, and whole however long it is; when the desktop cannot open it, starts the
// fallback browser with it.
void OpenFileInBrowser(const std::string& filePath, Launcher& launcher);
// The browser started when the desktop cannot open a target.
std::string FallbackBrowserPath();
// Windows' fallback browser: Internet Explorer on the drive of the Windows directory, or
// on drive C when the directory is empty (it could not be read).
std::string InternetExplorerPath(const std::string& windowsDirectory);

}  // namespace hushline::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hushline::ui {

class Launcher;

// Shows a report that has just been written: HTML in the browser; CSV, XML and JSON in
// Notepad on Windows and with the desktop's default application for the file elsewhere.
// Whether the viewer started is not examined.
void OpenReport(int format, const std::string& reportPath, Launcher& launcher);

// The Notepad command line for a report: the Windows directory ("C:\Windows" when it is
// empty), "\notepad.exe", a blank and the path in double quotes, held in 1024 bytes.
std::string NotepadCommandLine(const std::string& windowsDirectory, const std::string& reportPath);

}  // namespace hushline::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowsShell.h"

#include <windows.h>
#include <shellapi.h>

#include <vector>

namespace hushline {

// Launches programs through ShellExecuteA or CreateProcessA and reports only whether the launch
// succeeded, not how the program ended.
bool WindowsShell::Open(const std::string& target) {
    const HINSTANCE result = ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) >= 32;
}

bool WindowsShell::StartProcess(const std::string& commandLine) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // Without this flag wShowWindow is ignored.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMAXIMIZED;
    PROCESS_INFORMATION process{};
    // CreateProcess may write into the command line, so it gets a copy of its own.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    // CreateProcessA reads up to a terminator, which the copied range leaves out.
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process))
        return false;
    // Closing the handles doesn't end the program; keeping them would leak two per call.
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return true;
}

}  // namespace hushline

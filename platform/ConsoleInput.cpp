// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ConsoleInput.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <iostream>

namespace hushline {

namespace {

// The console's mode while echo is off, put back by the control handler if the user
// interrupts the prompt, so the console does not stay without echo.
std::atomic<DWORD> g_savedMode{0};

BOOL WINAPI RestoreConsoleMode(DWORD) {
    SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), g_savedMode.load());
    return FALSE;  // the default handling (ending the process) goes on
}

}  // namespace

bool ConsoleInput::IsConsole() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

bool ConsoleInput::ReadLineWithoutEcho(const char* prompt, std::string& line) {
    line.clear();
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD saved = 0;
    if (!GetConsoleMode(input, &saved)) return false;
    g_savedMode.store(saved);
    SetConsoleCtrlHandler(RestoreConsoleMode, TRUE);
    // Echo goes off before the prompt appears, so nothing typed after it is shown.
    const bool quiet = SetConsoleMode(input, saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0;
    std::cerr << prompt << std::flush;
    const bool read = quiet && static_cast<bool>(std::getline(std::cin, line));
    SetConsoleMode(input, saved);
    SetConsoleCtrlHandler(RestoreConsoleMode, FALSE);
    // The line break typed was not echoed either.
    std::cerr << '\n' << std::flush;
    if (read && !line.empty() && line.back() == '\r') line.pop_back();
    return read;
}

}  // namespace hushline

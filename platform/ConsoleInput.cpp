// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ConsoleInput.h"

#include <windows.h>

#include <atomic>
#include <iostream>

#include "platform/WideText.h"

namespace hushline {

namespace {

// The console's mode while echo is off, put back by the control handler if the user
// interrupts the prompt, so the console does not stay without echo.
std::atomic<DWORD> g_savedMode{0};

BOOL WINAPI RestoreConsoleMode(DWORD) {
    SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), g_savedMode.load());
    return FALSE;  // the default handling (ending the process) goes on
}

// One line typed at the console, without its line break, as the console holds it: in
// UTF-16, whatever the console's code page. False when the input ended before a line (a
// line that begins with Ctrl+Z ends it, as it does for the C run-time).
bool ReadConsoleLine(HANDLE input, std::wstring& line) {
    line.clear();
    wchar_t buffer[256];
    for (;;) {
        DWORD read = 0;
        if (!ReadConsoleW(input, buffer, sizeof buffer / sizeof buffer[0], &read, nullptr) || read == 0) return false;
        line.append(buffer, read);
        const std::size_t end = line.find(L'\n');
        if (end == std::wstring::npos) continue;
        line.erase(end);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        return line.empty() || line.front() != L'\x1A';
    }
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
    // Echo goes off before the prompt appears, so nothing typed after it is shown. The
    // console hands over whole lines, each ending in CR LF.
    const DWORD lines = (saved | ENABLE_LINE_INPUT) & ~static_cast<DWORD>(ENABLE_ECHO_INPUT);
    const bool quiet = SetConsoleMode(input, lines) != 0;
    std::cerr << prompt << std::flush;
    std::wstring typed;
    const bool read = quiet && ReadConsoleLine(input, typed);
    SetConsoleMode(input, saved);
    SetConsoleCtrlHandler(RestoreConsoleMode, FALSE);
    // The line break typed was not echoed either: it is shown where the typing was, so
    // that the cursor moves on there (standard error may be a file).
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteConsoleW(console, L"\r\n", 2, &written, nullptr);
        CloseHandle(console);
    }
    if (read) line = WideText::ToUtf8(typed);
    return read;
}

}  // namespace hushline

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestConsole.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/WideText.h"

namespace hushline::test {

TestConsole& TestConsole::Get() {
    static TestConsole console;
    return console;
}

TestConsole::TestConsole() : m_input(INVALID_HANDLE_VALUE), m_screen(INVALID_HANDLE_VALUE) {
    // The test program's own standard handles (ctest's pipes) stay as they are.
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    FreeConsole();
    if (!AllocConsole()) return;
    SetStdHandle(STD_INPUT_HANDLE, in);
    SetStdHandle(STD_OUTPUT_HANDLE, out);
    SetStdHandle(STD_ERROR_HANDLE, err);
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    m_input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                          OPEN_EXISTING, 0, nullptr);
    m_screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           OPEN_EXISTING, 0, nullptr);
    // A console without a window to show it in takes no text (Wine without a display).
    DWORD written = 0;
    if (m_screen != INVALID_HANDLE_VALUE && !WriteConsoleW(m_screen, L" ", 1, &written, nullptr)) {
        CloseHandle(m_screen);
        m_screen = INVALID_HANDLE_VALUE;
    }
}

bool TestConsole::Usable() const { return m_input != INVALID_HANDLE_VALUE && m_screen != INVALID_HANDLE_VALUE; }

void TestConsole::Clear() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(m_screen, &info);
    DWORD written = 0;
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    FillConsoleOutputCharacterW(m_screen, L' ', cells, COORD{0, 0}, &written);
    SetConsoleCursorPosition(m_screen, COORD{0, 0});
    FlushConsoleInputBuffer(m_input);
}

bool TestConsole::Type(const std::string& line) {
    const std::wstring keys = WideText::FromUtf8(line) + L'\r';
    std::vector<INPUT_RECORD> records;
    for (const wchar_t key : keys) {
        for (const BOOL down : {TRUE, FALSE}) {
            INPUT_RECORD record{};
            record.EventType = KEY_EVENT;
            record.Event.KeyEvent.bKeyDown = down;
            record.Event.KeyEvent.wRepeatCount = 1;
            record.Event.KeyEvent.wVirtualKeyCode = key == L'\r' ? VK_RETURN : 0;
            record.Event.KeyEvent.uChar.UnicodeChar = key;
            records.push_back(record);
        }
    }
    DWORD written = 0;
    return WriteConsoleInputW(m_input, records.data(), static_cast<DWORD>(records.size()), &written) &&
           written == records.size();
}

std::string TestConsole::Shown() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(m_screen, &info)) return std::string();
    std::string shown;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring cells(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(m_screen, cells.data(), static_cast<DWORD>(cells.size()), COORD{0, row}, &read);
        cells.resize(read);
        if (row == info.dwCursorPosition.Y)
            cells.resize(std::min<std::size_t>(cells.size(), static_cast<std::size_t>(info.dwCursorPosition.X)));
        while (!cells.empty() && cells.back() == L' ') cells.pop_back();
        shown += WideText::ToUtf8(cells);
        if (row < info.dwCursorPosition.Y) shown += '\n';
    }
    return shown;
}

}  // namespace hushline::test

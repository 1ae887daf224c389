// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hushline::test {

// The console of a Windows test program, made once (Windows only): the programs a test
// starts on it read what the test types there, and what they write on it can be read
// back from its screen. The test program's own standard handles stay as they were.
// Under Wine a console works only with a display; Usable() tells.
class TestConsole {
public:
    static TestConsole& Get();

    bool Usable() const;
    // Inheritable handles of its input and its screen (HANDLEs).
    void* Input() const { return m_input; }
    void* Screen() const { return m_screen; }

    // An empty screen with the cursor at its top left, and nothing typed waiting.
    void Clear();
    // Types a line (UTF-8) and Enter, key by key. False when the console took no keys.
    bool Type(const std::string& line);
    // What the screen shows up to the cursor, in UTF-8: each row without its trailing
    // blanks, a line break where the cursor went on to the next row.
    std::string Shown() const;

    TestConsole(const TestConsole&) = delete;
    TestConsole& operator=(const TestConsole&) = delete;

private:
    TestConsole();

    void* m_input;
    void* m_screen;
};

}  // namespace hushline::test

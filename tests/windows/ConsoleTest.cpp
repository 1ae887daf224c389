// SPDX-License-Identifier: GPL-3.0-or-later
// The console of the command line, on a real console of the test program: what the
// program writes shows there in Unicode, what is typed there comes in as UTF-8 without
// echo, and a stream that is a file gets the UTF-8 bytes themselves.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/WideText.h"
#include "platform/ConsoleInput.h"
#include "platform/ConsoleOutput.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestConsole.h"

namespace hushline {
namespace {

using test::TestConsole;

// "Café Crème 微博 😀": two, three and four bytes a character.
const std::string kName = "Caf\xc3\xa9 Cr\xc3\xa8me \xe5\xbe\xae\xe5\x8d\x9a \xf0\x9f\x98\x80";

// One of the program's standard handles set to another for the length of a test.
class StandardHandle {
public:
    StandardHandle(DWORD which, HANDLE handle) : m_which(which), m_saved(GetStdHandle(which)) {
        SetStdHandle(which, handle);
    }
    ~StandardHandle() { SetStdHandle(m_which, m_saved); }
    StandardHandle(const StandardHandle&) = delete;
    StandardHandle& operator=(const StandardHandle&) = delete;

private:
    DWORD m_which;
    HANDLE m_saved;
};

class Console : public ::testing::Test {
protected:
    void SetUp() override {
        if (!console.Usable()) GTEST_FAIL() << "no console (under Wine a console needs a display)";
        console.Clear();
    }
    TestConsole& console = TestConsole::Get();
};

TEST_F(Console, TheProgramsUtf8ShowsThereAsUnicodeHoweverItIsCut) {
    const StandardHandle output(STD_OUTPUT_HANDLE, console.Screen());
    std::stringbuf own;
    std::ostream stream(&own);
    {
        ConsoleOutput unicode(stream, ConsoleOutput::Stream::Output);
        ASSERT_TRUE(unicode.Attached());
        // Byte by byte, so that every sequence arrives cut, then the rest at once.
        for (const char byte : kName) stream << byte;
        // A byte that is no UTF-8 (a name from a settings file edited by hand) shows as
        // U+FFFD, and what follows it as it is.
        stream << " Blocked\n" << kName << " a\xe9" "b" << std::flush;
    }
    EXPECT_EQ(console.Shown(), kName + " Blocked\n" + kName + " a\xef\xbf\xbd" "b");
    EXPECT_EQ(stream.rdbuf(), &own) << "the stream's own buffer comes back";
    EXPECT_EQ(own.str(), "") << "nothing went past the console";
}

TEST_F(Console, AStreamThatIsAFileGetsTheBytesThemselves) {
    test::TempDir dir;
    const std::string path = dir.File("out.txt");
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    {
        const StandardHandle output(STD_OUTPUT_HANDLE, file);
        std::stringbuf own;
        std::ostream stream(&own);
        ConsoleOutput unicode(stream, ConsoleOutput::Stream::Output);
        EXPECT_FALSE(unicode.Attached());
        stream << kName << '\n';
        EXPECT_EQ(own.str(), kName + "\n");
    }
    CloseHandle(file);
    EXPECT_EQ(console.Shown(), "");
}

TEST_F(Console, WhatIsTypedComesInAsUtf8WithoutEcho) {
    const StandardHandle input(STD_INPUT_HANDLE, console.Input());
    ASSERT_TRUE(ConsoleInput::IsConsole());
    // "Pässwort 😀", then a line that begins with Ctrl+Z, which ends the input.
    const std::string typed = "P\xc3\xa4sswort \xf0\x9f\x98\x80";
    ASSERT_TRUE(console.Type(typed));
    std::string line = "stale";
    ASSERT_TRUE(ConsoleInput::ReadLineWithoutEcho("", line));
    EXPECT_EQ(line, typed);
    // Only the line break shows, where the typing was.
    EXPECT_EQ(console.Shown(), "\n");

    ASSERT_TRUE(console.Type("\x1a"));
    EXPECT_FALSE(ConsoleInput::ReadLineWithoutEcho("", line));
    DWORD mode = 0;
    ASSERT_TRUE(GetConsoleMode(console.Input(), &mode));
    EXPECT_NE(mode & ENABLE_ECHO_INPUT, 0u) << "echo comes back after the prompt";
}

// The command line itself, its standard output on the console: the name it lists is the
// name as it was given, in whatever code page the console has.
TEST_F(Console, TheCommandLineListsANameAsItWasGiven) {
    test::TempDir dir;
    test::WriteBytes(dir.File("hosts"), "127.0.0.1 localhost\r\n");
    const UINT codePage = GetConsoleOutputCP();
    SetConsoleOutputCP(437);
    const auto run = [&](const std::vector<std::string>& words, bool onConsole) {
        std::string line = std::string("\"") + HUSHLINE_CLI_EXECUTABLE + "\" --hosts \"" + dir.File("hosts") +
                           "\" --settings \"" + dir.File("settings.db") + "\"";
        for (const std::string& word : words) line += " \"" + word + "\"";
        std::wstring wide = WideText::FromUtf8(line);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = console.Input();
        startup.hStdOutput = onConsole ? console.Screen() : nullptr;
        startup.hStdError = console.Screen();
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, wide.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
            return -1;
        WaitForSingleObject(process.hProcess, 60000);
        DWORD code = 1;
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        return static_cast<int>(code);
    };
    ASSERT_EQ(run({"add", kName, "cafe.example"}, false), 0);
    console.Clear();
    EXPECT_EQ(run({"status"}, true), 0);
    SetConsoleOutputCP(codePage);
    // The console shows the tab as blanks up to its next stop.
    const std::string shown = console.Shown();
    const std::size_t at = shown.find("\n" + kName + " ");
    ASSERT_NE(at, std::string::npos) << shown;
    const std::size_t status = shown.find_first_not_of(' ', at + 1 + kName.size());
    EXPECT_EQ(shown.compare(status, 12, "Not Blocked\n"), 0) << shown;
}

}  // namespace
}  // namespace hushline

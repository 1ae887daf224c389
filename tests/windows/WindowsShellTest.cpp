// SPDX-License-Identifier: GPL-3.0-or-later
// Starting programs through the shell and CreateProcess, with programs every Windows has.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/SystemPaths.h"
#include "platform/WindowsShell.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

namespace fs = std::filesystem;

// The started program runs on its own: wait a while for what it leaves behind.
bool AppearsWithin(const std::string& path, std::chrono::seconds limit) {
    // The steady clock cannot be set back or forward, so a change of the system time neither
    // shortens nor stretches the wait.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        // cmd.exe creates the redirected file before echo writes to it, so an empty file does not
        // count yet.
        if (fs::exists(path) && fs::file_size(path) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::string WindowsPath(const std::string& path) { return fs::path(path).make_preferred().string(); }

TEST(WindowsShell, StartProcessRunsTheCommandLineWithoutWaiting) {
    test::TempDir dir;
    const std::string out = WindowsPath(dir.File("started.txt"));
    const std::string cmd = SystemPaths::WindowsDirectory() + "\\system32\\cmd.exe";
    // The redirection is cmd.exe's own work, so the file proves that the arguments arrived along
    // with the program. The quotes hold a folder name with spaces together.
    ASSERT_TRUE(WindowsShell::StartProcess(cmd + " /c echo started> \"" + out + "\""));
    // Thirty seconds is an upper bound for a busy machine; the wait ends at the first poll that
    // finds text.
    EXPECT_TRUE(AppearsWithin(out, std::chrono::seconds(30)));
}

TEST(WindowsShell, AProgramThatIsNotThereIsNotStarted) {
    test::TempDir dir;
    EXPECT_FALSE(WindowsShell::StartProcess(WindowsPath(dir.File("no-such-program.exe")) + " \"argument\""));
    // An empty command line names no program and must report failure as well.
    EXPECT_FALSE(WindowsShell::StartProcess(""));
}

TEST(WindowsShell, TheShellCannotOpenADocumentThatIsNotThere) {
    test::TempDir dir;
    EXPECT_FALSE(WindowsShell::Open(WindowsPath(dir.File("missing-report.html"))));
}

}  // namespace
}  // namespace hushline

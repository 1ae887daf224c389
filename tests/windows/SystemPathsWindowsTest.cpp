// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <string>

#include "platform/FileSystem.h"
#include "platform/LineEnding.h"
#include "platform/SystemPaths.h"

namespace hushline {
namespace {

// Compares the paths SystemPaths reports with the machine the tests run on. Each path is checked
// for its form, and FileSystem confirms that the Windows directory, hosts file, temporary folder
// and executable exist. The settings file is compared by name only, so it need not exist.
// Production() must then give the same paths as the single calls.
bool IsDriveRoot(const std::string& path) {
    return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '\\';
}

// The three places come from the system: these only read them, and the hosts file's
// attributes; nothing here writes outside a test's own folder.
TEST(WindowsSystemPaths, TheHostsFileLivesUnderTheWindowsDirectory) {
    const std::string windows = SystemPaths::WindowsDirectory();
    ASSERT_TRUE(IsDriveRoot(windows)) << windows;
    // The hosts path is built by appending "\\system32...", so a trailing backslash here would be
    // doubled.
    EXPECT_NE(windows.back(), '\\');
    EXPECT_EQ(SystemPaths::HostsFilePath(), windows + "\\system32\\drivers\\etc\\hosts");
    EXPECT_TRUE(FileSystem::Default().Attributes(windows).directory);
    EXPECT_TRUE(FileSystem::Default().Attributes(SystemPaths::HostsFilePath()).valid);
}

// What a scheduled task, started in the system folder, is given: a relative path made
// absolute against the working directory; a path that names its drive, or a server's
// share, kept as it was typed.
TEST(WindowsSystemPaths, ARelativePathIsMadeAbsoluteAndAnAbsoluteOneIsKept) {
    char directory[MAX_PATH] = {0};
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, directory);
    ASSERT_GT(length, 0u);
    std::string working(directory, length);
    if (working.back() != '\\') working += '\\';
    const struct {
        std::string given;
        std::string absolute;
    } cases[] = {
        {"hosts", working + "hosts"},
        {"sub dir\\settings.db", working + "sub dir\\settings.db"},
        {".\\hosts", working + "hosts"},
        {"C:\\Users\\me/hosts", "C:\\Users\\me/hosts"},
        {"d:/data/settings.db", "d:/data/settings.db"},
        {"\\\\server\\share\\hosts", "\\\\server\\share\\hosts"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemPaths::AbsolutePath(c.given), c.absolute) << c.given;
}

TEST(WindowsSystemPaths, TheTemporaryFolderEndsWithABackslashAndExists) {
    const std::string temp = SystemPaths::TempDirectory();
    // Calling back() on an empty string is undefined, so the test stops here first.
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '\\');
    EXPECT_TRUE(FileSystem::Default().Attributes(temp).directory) << temp;
}

TEST(WindowsSystemPaths, TheSettingsFileSitsBesideTheExecutable) {
    const std::string exe = SystemPaths::ExecutablePath();
    ASSERT_TRUE(IsDriveRoot(exe)) << exe;
    EXPECT_TRUE(FileSystem::Default().Attributes(exe).regularFile) << exe;
    const std::string name = exe.substr(exe.find_last_of('\\') + 1);
    EXPECT_EQ(name, "hushline_windows_tests.exe");
    // Cutting off the name keeps the folder's backslash: "C:\\t\\hushline_windows_tests.exe" gives
    // "C:\\t\\settings.db".
    EXPECT_EQ(SystemPaths::SettingsFilePath(), exe.substr(0, exe.size() - name.size()) + "settings.db");

    const SystemPaths production = SystemPaths::Production();
    EXPECT_EQ(production.hostsFile, SystemPaths::HostsFilePath());
    EXPECT_EQ(production.tempDir, SystemPaths::TempDirectory());
    EXPECT_EQ(production.settingsFile, SystemPaths::SettingsFilePath());
}

TEST(WindowsSystemPaths, TextIsWrittenWithCrLf) { EXPECT_EQ(kNativeLineEnding, LineEnding::CrLf); }

}  // namespace
}  // namespace hushline

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tests/ui/UiTestSupport.h"
#include "ui/main/Launcher.h"

namespace hushline::ui {
namespace {

using test::RecordingLauncher;

TEST(OpenInBrowser, BuildsTheTargetAndFallsBackToTheBrowserCommand) {
    struct Case {
        const char* text;
        bool shellAccepts;
        std::vector<std::string> opened;
        std::vector<std::string> started;
    };
    const std::string browser = FallbackBrowserPath();
    const Case cases[] = {
        {"0.0.0.0 www.facebook.com", true, {"http://www.facebook.com"}, {}},
        {"https://example.com/guide", true, {"https://example.com/guide"}, {}},
        {"/tmp/report.html", true, {"/tmp/report.html"}, {}},
        // Anything holding "0.0.0.0" counts as a hosts-file line: from the ninth character on.
        {"see 0.0.0.0 twice", true, {"http://0.0 twice"}, {}},
        {"0.0.0.0", true, {"http://"}, {}},
        {"0.0.0.0 vk.com", false, {"http://vk.com"}, {browser + " \"http://vk.com\""}},
        {"/tmp/report.html", false, {"/tmp/report.html"}, {browser + " \"/tmp/report.html\""}},
    };
    for (const Case& c : cases) {
        RecordingLauncher launcher;
        launcher.shellAccepts = c.shellAccepts;
        OpenInBrowser(c.text, launcher);
        EXPECT_EQ(launcher.opened, c.opened) << c.text;
        EXPECT_EQ(launcher.started, c.started) << c.text;
    }
}

TEST(OpenInBrowser, TheTargetIsHeldIn1000Bytes) {
    RecordingLauncher launcher;
    OpenInBrowser("0.0.0.0 " + std::string(1200, 'h'), launcher);
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0], "http://" + std::string(999 - 7, 'h'));
}

// A file goes to the browser as the file it is: a path holding "0.0.0.0" is no hosts-file
// line, and no path is cut, since a cut one would name another file.
TEST(OpenFileInBrowser, OpensThePathAsItIsAndFallsBackToTheBrowserWithIt) {
    const std::string browser = FallbackBrowserPath();
    const std::string longPath = "/home/u/" + std::string(1200, 'r') + ".html";
    const struct {
        std::string path;
        bool shellAccepts;
    } cases[] = {
        {"/home/u/0.0.0.0/report.html", true},
        {"/home/u/0.0.0.0 blocks/report.html", false},
        {"C:\\Users\\u\\0.0.0.0\\report.html", true},
        {longPath, true},
        {longPath, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 40));
        RecordingLauncher launcher;
        launcher.shellAccepts = c.shellAccepts;
        OpenFileInBrowser(c.path, launcher);
        EXPECT_EQ(launcher.opened, std::vector<std::string>{c.path});
        EXPECT_EQ(launcher.started,
                  c.shellAccepts ? std::vector<std::string>{} : std::vector<std::string>{browser + " \"" + c.path + "\""});
    }
}

TEST(OpenInBrowser, TheFallbackIsTheSystemsDefaultBrowserCommand) {
#ifdef _WIN32
    EXPECT_NE(FallbackBrowserPath().find(":\\Program Files\\Internet Explorer\\iexplore.exe"), std::string::npos);
#else
    EXPECT_EQ(FallbackBrowserPath(), "xdg-open");
#endif
}

TEST(OpenInBrowser, InternetExplorerIsTakenFromTheDriveOfTheWindowsDirectory) {
    const struct {
        const char* windowsDirectory;
        const char* path;
    } cases[] = {
        {"D:\\WINDOWS", "D:\\Program Files\\Internet Explorer\\iexplore.exe"},
        {"C:\\Windows", "C:\\Program Files\\Internet Explorer\\iexplore.exe"},
        // The directory could not be read: drive C stays.
        {"", "C:\\Program Files\\Internet Explorer\\iexplore.exe"},
    };
    for (const auto& c : cases) EXPECT_EQ(InternetExplorerPath(c.windowsDirectory), c.path) << c.windowsDirectory;
}

}  // namespace
}  // namespace hushline::ui

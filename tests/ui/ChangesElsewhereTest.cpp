// SPDX-License-Identifier: GPL-3.0-or-later
// CTest label: threads (the worker and the user-interface thread meet here; run under ThreadSanitizer)
#include <gtest/gtest.h>

#include <QProcess>
#include <QTest>

#include <spawn.h>
#include <sys/wait.h>

#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/networks/Catalogue.h"

#include "engine/hosts/HostLines.h"
#include "engine/MessageTexts.h"
#include "engine/networks/NetworkRows.h"
#include "res/ResourceIds.h"
#include "tests/support/FileBytes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CHeaderCtrlEx.h"
#include "ui/settings/SettingsDlg.h"

namespace hushline::ui {
namespace {

using namespace test;
using hushline::test::ReadBytes;
using hushline::test::WriteBytes;

constexpr const char* kUserHosts = "127.0.0.1 localhost\n";

// The main window beside other changes: a second command while its own change runs, and
// the command line changing the same files while it is open.
class ChangesElsewhere : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes(dir.Paths().hostsFile, kUserHosts);
        PrepareSettings(dir.Paths(), {});
        dialog = StartMainWindow(dir.Paths(), &messages, &launcher);
        ASSERT_NE(dialog, nullptr);
        list = &NetworkListOf(*dialog);
    }
    int RunCommandLine(const QStringList& arguments) const { return test::RunCommandLine(dir.Paths(), arguments); }
    std::string StatusShown(const std::string& name) const { return test::StatusShown(*list, name); }
    bool HostsBlock(const std::string& host) const {
        return ReadBytes(dir.Paths().hostsFile).find("\n0.0.0.0 " + host + "\n") != std::string::npos;
    }
    std::vector<std::string> Texts() const { return messages.recorder.Texts(); }
    void ClickHeader(int column) const { test::ClickHeader(*list, column); }

    TempDir dir;
    HookedMessageOwner messages;
    RecordingLauncher launcher;
    std::unique_ptr<CRavelinDlg> dialog;
    CEnhancedListCtrl* list = nullptr;
};

TEST_F(ChangesElsewhere, TheListFollowsTheCommandLineAndTheWindowKeepsItsChange) {
    ASSERT_EQ(StatusShown("Facebook"), "Not Blocked");
    ASSERT_EQ(RunCommandLine({QStringLiteral("block"), QStringLiteral("facebook")}), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return StatusShown("Facebook") == "Blocked"; }, 10000))
        << "the open window shows the command line's change";

    // The window's own change keeps what the command line stored.
    SelectRows(*list, {"Twitter"});
    QTest::mouseClick(ControlOf(*dialog, res::kIdBlock), Qt::LeftButton);
    ASSERT_TRUE(WaitForWorker(*dialog));
    EXPECT_EQ(StatusShown("Facebook"), "Blocked");
    EXPECT_EQ(StatusShown("Twitter"), "Blocked");
    EXPECT_EQ(StoredStatus(dir.Paths().settingsFile, "Facebook"), 1);
    EXPECT_EQ(StoredStatus(dir.Paths().settingsFile, "Twitter"), 1);
    EXPECT_TRUE(HostsBlock("www.facebook.com"));
    EXPECT_TRUE(HostsBlock("www.twitter.com"));

    // A custom network added elsewhere joins the list; one the window blocks afterwards
    // leaves everything else as stored.
    ASSERT_EQ(RunCommandLine({QStringLiteral("add"), QStringLiteral("Forum"), QStringLiteral("forum.example")}), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return RowNamed(*list, "Forum") >= 0; }, 10000));
    QTest::mouseClick(ControlOf(*dialog, res::kIdBlockAll), Qt::LeftButton);
    ASSERT_TRUE(WaitForWorker(*dialog));
    EXPECT_EQ(StatusShown("Forum"), "Blocked");
    EXPECT_TRUE(HostsBlock("forum.example"));
    EXPECT_EQ(Texts(), (std::vector<std::string>{kMessageBlockSuccess, kMessageBlockSuccess}));
}

TEST_F(ChangesElsewhere, ADoubleClickStartsOneChange) {
    for (int command : {res::kIdBlockAll, res::kIdUnblockAll, res::kIdBlock}) {
        SCOPED_TRACE(command);
        messages.recorder.messages.clear();
        SelectRows(*list, {"Facebook"});
        // The shaded button gives a double click two commands, as Qt delivers it from a
        // real mouse; the second finds the first one's change running.
        QWidget* button = ControlOf(*dialog, command);
        const QPoint at = button->rect().center();
        QTest::mousePress(button, Qt::LeftButton, {}, at);
        QTest::mouseRelease(button, Qt::LeftButton, {}, at);
        QTest::mousePress(button, Qt::LeftButton, {}, at);
        QTest::mouseDClick(button, Qt::LeftButton, {}, at);
        QTest::mouseRelease(button, Qt::LeftButton, {}, at);
        ASSERT_TRUE(WaitForWorker(*dialog));
        EXPECT_EQ(Texts(), std::vector<std::string>{kMessageBlockSuccess}) << "one change, one message";
    }
    EXPECT_EQ(StatusShown("Facebook"), "Blocked");
    EXPECT_EQ(StatusShown("Twitter"), "Not Blocked");
    EXPECT_EQ(StoredStatus(dir.Paths().settingsFile, "Facebook"), 1);
    EXPECT_EQ(StoredStatus(dir.Paths().settingsFile, "Twitter"), 0);
}

TEST_F(ChangesElsewhere, NothingElseStartsWhileAChangeRuns) {
    for (int command : {res::kIdBlockAll, res::kIdUnblockAll}) {
        SCOPED_TRACE(command);
        messages.recorder.messages.clear();
        const std::vector<std::string> order = RowNames(*list);
        QTest::mouseClick(ControlOf(*dialog, command), Qt::LeftButton);
        // The change is accepted before its worker starts, and its result shows only once
        // this thread serves it: until then the window is busy.
        ASSERT_TRUE(ChangeRunning(*dialog));
        // Enter (refresh), Settings, a header click and the other commands meanwhile: nothing.
        QTest::keyClick(dialog.get(), Qt::Key_Return);
        dialog->OnOK();
        dialog->OnSettings();
        dialog->OnBlockAll();
        dialog->OnUnblockAll();
        ClickHeader(kColumnName);
        EXPECT_EQ(RowNames(*list), order) << "no re-sort while the change works on the rows";
        const char* status = command == res::kIdBlockAll ? "Blocked" : "Not Blocked";
        EXPECT_EQ(list->Cell(0, kColumnPending), status) << "no refresh threw the marks away";
        EXPECT_EQ(ControlOf(SettingsOf(*dialog), res::kIdCustomList), nullptr) << "the Settings window was never built";

        ASSERT_TRUE(WaitForWorker(*dialog));
        EXPECT_EQ(Texts(), std::vector<std::string>{kMessageBlockSuccess}) << "one change, one message";
        for (int row = 0; row < list->RowCount(); ++row) {
            EXPECT_EQ(list->Cell(row, kColumnStatus), status) << row;
            EXPECT_EQ(list->Cell(row, kColumnPending), "") << row;
        }
        // The model took the change: a refresh shows the same.
        dialog->OnOK();
        for (int row = 0; row < list->RowCount(); ++row) EXPECT_EQ(list->Cell(row, kColumnStatus), status) << row;
        EXPECT_EQ(StoredStatus(dir.Paths().settingsFile, "Facebook"), command == res::kIdBlockAll ? 1 : 0);
        EXPECT_EQ(HostsBlock("www.facebook.com"), command == res::kIdBlockAll);
        EXPECT_EQ(RowNames(*list), order);
    }
}

// Runs the command line without Qt, so that many can run at once from plain threads; the
// exit status, or -1.
int SpawnCommandLine(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string program = HUSHLINE_CLI_EXECUTABLE;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    char* environment[] = {nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environment) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Hundreds of changes from the command line, eight processes at a time, while the window
// is open and makes changes of its own: nothing is lost. Slow, so run by hand:
//   build/tests/hushline_ui_tests --gtest_also_run_disabled_tests --gtest_filter='*Stress*'
// (HUSHLINE_STRESS_CHANGES sets how many; 400 by default).
TEST_F(ChangesElsewhere, DISABLED_StressHundredsOfChangesWhileTheWindowIsOpen) {
    const char* count = std::getenv("HUSHLINE_STRESS_CHANGES");
    const int total = count != nullptr ? std::atoi(count) : 400;
    std::mt19937 random(20261215);
    // The command line changes the built-in networks, the window a custom one of its own.
    std::map<std::string, bool> expected;
    ASSERT_EQ(RunCommandLine({QStringLiteral("add"), QStringLiteral("Window"), QStringLiteral("window.example")}),
              0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowNamed(*list, "Window") >= 0; }, 10000));
    bool windowBlocked = false;
    int failures = 0;
    for (int done = 0; done < total; done += 8) {
        // Eight different networks, each blocked or unblocked by a process of its own.
        std::vector<int> indexes(Catalogue::kCount);
        for (int i = 0; i < Catalogue::kCount; ++i) indexes[static_cast<std::size_t>(i)] = i;
        std::shuffle(indexes.begin(), indexes.end(), random);
        std::vector<std::thread> threads;
        std::vector<int> exits(8, -1);
        for (int k = 0; k < 8; ++k) {
            const std::string name = Catalogue::Name(indexes[static_cast<std::size_t>(k)]);
            const bool block = (random() & 1) != 0;
            expected[name] = block;
            threads.emplace_back([this, &exits, k, name, block] {
                exits[static_cast<std::size_t>(k)] =
                    SpawnCommandLine({"--hosts", dir.Paths().hostsFile, "--settings", dir.Paths().settingsFile,
                                      block ? "block" : "unblock", name});
            });
        }
        // The window's own change meanwhile.
        windowBlocked = !windowBlocked;
        SelectRows(*list, {"Window"});
        QTest::mouseClick(ControlOf(*dialog, windowBlocked ? res::kIdBlock : res::kIdUnblock), Qt::LeftButton);
        EXPECT_TRUE(WaitForWorker(*dialog));
        for (std::thread& thread : threads) thread.join();
        for (const int code : exits) failures += code == 0 ? 0 : 1;
    }
    EXPECT_EQ(failures, 0);
    // Everything as asked, in settings.db, in the hosts file and, once it has looked, in
    // the window.
    for (const auto& [name, blocked] : expected) {
        EXPECT_EQ(StoredStatus(dir.Paths().settingsFile, name), blocked ? 1 : 0) << name;
        const HostTable table = Catalogue::TableFor(name.c_str());
        EXPECT_EQ(HostsBlock(std::string(table.entries[0])), blocked) << name;
    }
    EXPECT_EQ(HostsBlock("window.example"), windowBlocked);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& [name, blocked] : expected)
                if (StatusShown(name) != (blocked ? "Blocked" : "Not Blocked")) return false;
            return StatusShown("Window") == (windowBlocked ? "Blocked" : "Not Blocked");
        },
        10000));
    for (const std::string& text : Texts()) EXPECT_EQ(text, kMessageBlockSuccess);
}

}  // namespace
}  // namespace hushline::ui

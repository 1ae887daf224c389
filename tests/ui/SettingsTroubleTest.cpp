// SPDX-License-Identifier: GPL-3.0-or-later
// CTest label: threads
// The window beside a settings.db it cannot write or has to wait for: what the list shows
// agrees with the hosts file, no change takes out a block nobody asked to take out, and
// the window's own thread never waits long.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/MessageTexts.h"
#include "engine/networks/NetworkRows.h"
#include "platform/FileSystem.h"
#include "res/ResourceIds.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SqlQuery.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/main/MainWindowSetup.h"
#include "ui/settings/SettingsDlg.h"

namespace hushline::ui {
namespace {

using namespace test;
using hushline::test::Exec;
using hushline::test::One;
using hushline::test::ReadBytes;
using hushline::test::SqlWriteLock;
using hushline::test::WriteBytes;

constexpr const char* kUserHosts = "127.0.0.1 localhost\n";

// Serves the window for a while: long enough for the watcher to look at the files.
void Serve(std::chrono::milliseconds time) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < deadline) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

class SettingsTrouble : public ::testing::Test {
protected:
    void Start() {
        WriteBytes(dir.Paths().hostsFile, kUserHosts);
        PrepareSettings(dir.Paths(), {});
        MainWindowSeams seams;
        seams.messages = &messages;
        seams.launcher = &launcher;
        // The worker's waits made short, so that a refused save fails at once.
        seams.storeWaits = {std::chrono::milliseconds(300), std::chrono::milliseconds(300)};
        dialog = StartMainWindow(dir.Paths(), seams);
        ASSERT_NE(dialog, nullptr);
        list = &NetworkListOf(*dialog);
    }
    void Block(const std::string& name) {
        SelectRows(*list, {name});
        QTest::mouseClick(ControlOf(*dialog, res::kIdBlock), Qt::LeftButton);
        ASSERT_TRUE(WaitForWorker(*dialog));
    }
    std::string StatusShown(const std::string& name) const { return test::StatusShown(*list, name); }
    // A line of the section, ended as the platform ends lines (LF, or CR LF on Windows).
    bool HostsBlock(const std::string& host) const {
        const std::string bytes = ReadBytes(dir.Paths().hostsFile);
        const std::string line = "\n0.0.0.0 " + host;
        return bytes.find(line + "\n") != std::string::npos || bytes.find(line + "\r\n") != std::string::npos;
    }
    std::vector<std::string> Texts() const { return messages.recorder.Texts(); }

    TempDir dir;
    HookedMessageOwner messages;
    RecordingLauncher launcher;
    std::unique_ptr<CRavelinDlg> dialog;
    CEnhancedListCtrl* list = nullptr;
};

TEST_F(SettingsTrouble, StatusesThatCouldNotBeStoredStayAsTheHostsFileHasThem) {
    Start();
    {
        const SqlWriteLock lock(dir.Paths().settingsFile);
        Block("Facebook");
        EXPECT_EQ(Texts(), std::vector<std::string>{kMessageNotStored});
        EXPECT_TRUE(HostsBlock("www.facebook.com"));
        // The window notices its own rewrite of the hosts file and reads settings.db again.
        Serve(std::chrono::milliseconds(800));
        EXPECT_EQ(StatusShown("Facebook"), kStatusBlocked) << "the list agrees with the hosts file";

        // The next change starts from settings.db, which still says not blocked.
        Block("Twitter");
        EXPECT_TRUE(HostsBlock("www.facebook.com")) << "a block nobody asked to take out stays";
        EXPECT_TRUE(HostsBlock("twitter.com"));
        Serve(std::chrono::milliseconds(800));
        EXPECT_EQ(StatusShown("Facebook"), kStatusBlocked);
        EXPECT_EQ(StatusShown("Twitter"), kStatusBlocked);
    }
    // settings.db takes changes again: the next one stores every status the hosts file has.
    messages.recorder.messages.clear();
    Block("Instagram");
    EXPECT_EQ(Texts(), std::vector<std::string>{kMessageBlockSuccess});
    for (const char* name : {"Facebook", "Twitter", "Instagram"}) {
        EXPECT_EQ(StoredStatus(dir.Paths().settingsFile, name), 1) << name;
        EXPECT_EQ(StatusShown(name), kStatusBlocked) << name;
    }
    EXPECT_TRUE(HostsBlock("www.facebook.com"));
}

// The statuses are stored in one transaction; a statement that fails half-way (here a
// trigger refuses the second custom network, as a full disk would) ends it. The statements
// that ran stay stored, the change is told as done in the hosts file but not stored, and
// the window keeps what the hosts file holds.
TEST_F(SettingsTrouble, AStatusSaveThatFailsHalfWayKeepsWhatRanAndSaysSo) {
    WriteBytes(dir.Paths().hostsFile, kUserHosts);
    PrepareSettings(dir.Paths(), {}, {{"Site", "site.example"}, {"Other", "other.example"}});
    Exec(dir.Paths().settingsFile, "CREATE TRIGGER refuse BEFORE UPDATE ON CustomSites WHEN NEW.Name = 'Other' "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    dialog = StartMainWindow(dir.Paths(), &messages, &launcher);
    ASSERT_NE(dialog, nullptr);
    list = &NetworkListOf(*dialog);

    QTest::mouseClick(ControlOf(*dialog, res::kIdBlockAll), Qt::LeftButton);
    ASSERT_TRUE(WaitForWorker(*dialog));
    EXPECT_EQ(Texts(), std::vector<std::string>{kMessageNotStored});
    EXPECT_EQ(One(dir.Paths().settingsFile, "SELECT count(*) FROM Settings WHERE ValueType = 1 AND ValueInt = 1"), "30")
        << "every built-in network was stored before the failure";
    EXPECT_EQ(One(dir.Paths().settingsFile, "SELECT Status FROM CustomSites WHERE Name = 'Site'"), "1");
    EXPECT_EQ(One(dir.Paths().settingsFile, "SELECT Status FROM CustomSites WHERE Name = 'Other'"), "0");
    EXPECT_FALSE(std::filesystem::exists(dir.Paths().settingsFile + "-journal")) << "the transaction is over";
    EXPECT_TRUE(HostsBlock("other.example"));
    for (const char* name : {"Facebook", "Site", "Other"}) EXPECT_EQ(StatusShown(name), kStatusBlocked) << name;
}

TEST_F(SettingsTrouble, ABuiltInNetworkWithoutARowKeepsItsBlock) {
    Start();
    // A settings.db from a smaller catalogue: no row for Reddit.
    Exec(dir.Paths().settingsFile, "DELETE FROM Settings WHERE Name = 'Reddit'");
    Block("Reddit");
    EXPECT_EQ(Texts(), std::vector<std::string>{kMessageBlockSuccess});
    Serve(std::chrono::milliseconds(800));
    EXPECT_EQ(StatusShown("Reddit"), kStatusBlocked);
    Block("Twitter");
    EXPECT_TRUE(HostsBlock("www.reddit.com")) << "the next change keeps it";
    EXPECT_EQ(StoredStatus(dir.Paths().settingsFile, "Reddit"), 1);
}

// What runs on the window's own thread waits about a second at most for another
// change's lock or a busy settings.db, where the worker and the command line wait five.
TEST_F(SettingsTrouble, TheWindowsOwnThreadDoesNotWaitLong) {
    WriteBytes(dir.Paths().hostsFile, kUserHosts);
    PrepareSettings(dir.Paths(), {});
    dialog = StartMainWindow(dir.Paths(), &messages, &launcher);
    ASSERT_NE(dialog, nullptr);

    const struct {
        const char* what;
        bool holdLock;
        std::vector<std::string> texts;
    } cases[] = {
        {"another change holds the lock", true, {kMessageChangeLocked}},
        {"another program keeps settings.db busy", false, {kMessageStoreAddFailed, kMessageAddFailed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.recorder.messages.clear();
        std::unique_ptr<FileLock> lock;
        std::unique_ptr<SqlWriteLock> busy;
        if (c.holdLock) {
            lock = FileSystem::Default().LockFile(dir.Paths().settingsFile + ".lock", std::chrono::milliseconds(0));
            ASSERT_TRUE(lock != nullptr && lock->Held());
        } else {
            busy = std::make_unique<SqlWriteLock>(dir.Paths().settingsFile);
        }
        std::chrono::steady_clock::duration waited{};
        SettingsDlg& settings = SettingsOf(*dialog);
        QTimer::singleShot(0, &settings, [&] {
            ControlOf<QLineEdit>(settings, res::kIdNameEdit)->setText(QStringLiteral("Forum"));
            ControlOf<QLineEdit>(settings, res::kIdSiteListEdit)->setText(QStringLiteral("forum.example"));
            const auto start = std::chrono::steady_clock::now();
            QTest::mouseClick(ControlOf(settings, res::kIdAddUpdate), Qt::LeftButton);
            waited = std::chrono::steady_clock::now() - start;
            settings.done(QDialog::Rejected);
        });
        dialog->OnSettings();
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_LT(waited, std::chrono::milliseconds(3000)) << "one short wait, not five seconds or ten";
    }
}

#ifndef _WIN32
// Run as root, a settings.db in a folder that others may write is not used: the window
// says where, ends before it is shown, and has made nothing there, not even the lock.
TEST(SettingsOpenToOthers, TheWindowRunAsRootSaysWhereAndEndsBeforeItShows) {
    if (::geteuid() != 0) GTEST_SKIP() << "the folder is only looked at when the program runs as root";
    TempDir dir;
    SystemPaths paths = dir.Paths();
    const std::string folder = std::filesystem::canonical(dir.Path()).string() + "/settings";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    paths.settingsFile = folder + "/settings.db";
    WriteBytes(paths.hostsFile, kUserHosts);

    RecordingMessageOwner messages;
    RecordingLauncher launcher;
    std::vector<int> exitCodes;
    const std::unique_ptr<CRavelinDlg> window = MainWindowSetup::Build(
        paths, MainWindowSeams{&messages, &launcher, nullptr, {}, [&exitCodes](int code) { exitCodes.push_back(code); }});
    CRavelinDlg& dialog = *window;
    EXPECT_EQ(dialog.DoModal(), CRavelinDlg::kEndProcess);
    EXPECT_EQ(exitCodes, std::vector<int>{1});
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, StoreOpenToOthersText(folder));
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Error);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_EQ(ReadBytes(paths.hostsFile), kUserHosts);
}
#endif

}  // namespace
}  // namespace hushline::ui

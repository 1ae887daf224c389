// SPDX-License-Identifier: GPL-3.0-or-later
// CTest label: threads (the worker and the user-interface thread meet here; run under ThreadSanitizer)
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>

#include "engine/hosts/HostLines.h"
#include "engine/hosts/HostsRewrite.h"
#include "engine/hosts/HostsSection.h"
#include "engine/networks/NetworkRows.h"
#include "engine/MessageTexts.h"
#include "res/ResourceIds.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SqlQuery.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/settings/SettingsDlg.h"

namespace hushline::ui {
namespace {

using namespace test;
using hushline::test::Exec;
using hushline::test::One;
using hushline::test::ReadBytes;
using hushline::test::WriteBytes;

constexpr const char* kUserHosts = "127.0.0.1 localhost\n::1 localhost\n";

// The lines a blocked custom network writes, as the rewrite makes them.
std::vector<std::string> CustomLines(const std::string& siteList) {
    std::vector<std::string> lines;
    // Built with the engine's own functions, so the expected lines include IPv6 ones exactly where
    // the platform writes them.
    std::istringstream stream(HostLines::Lines(HostLines::CustomHosts(siteList), HostLines::PlatformWritesIpv6Lines()));
    std::string line;
    while (std::getline(stream, line))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// A hosts file whose section blocks these lines, as an earlier run left it.
std::string HostsWithSection(const std::vector<std::string>& lines) {
    // The user's text ends in a line break, so the added one makes a blank line before the start
    // marker. Each blocked line brings its break in front, which leaves a blank line after the
    // marker as well, and two breaks put another before the end marker. The file ends without a
    // final break.
    std::string bytes = std::string(kUserHosts) + "\n" + HostsSection::kStartMarker + "\n";
    for (const std::string& line : lines) bytes += "\n" + line;
    return bytes + "\n\n" + HostsSection::kEndMarker;
}

// The main window over two custom networks; "Example" is blocked and its lines are in the
// hosts file. After the start the test changes settings.db behind the window's back
// (Facebook 7, Other 5), so that any status the rewrite stored would show.
class SettingsCommand : public ::testing::Test {
protected:
    static constexpr const char* kExampleList = "example.com,cdn.example.com";

    void SetUp() override {
        PrepareSettings(dir.Paths(), {}, {{"Example", kExampleList}, {"Other", "other.org"}});
        // Done before the window starts, so that the window reads "Example" as blocked; the hosts
        // file written below agrees with it.
        Exec(dir.Paths().settingsFile, "UPDATE CustomSites SET Status = 1 WHERE Name = 'Example'");
        hostsBefore = HostsWithSection(CustomLines(kExampleList));
        WriteBytes(dir.Paths().hostsFile, hostsBefore);
        dialog = StartMainWindow(dir.Paths(), &messages, &launcher);
        ASSERT_NE(dialog, nullptr);
        list = &NetworkListOf(*dialog);
        // The tests build on this state: without a blocked "Example", removing it would take no
        // lines out of the hosts file.
        ASSERT_EQ(list->Cell(RowNamed(*list, "Example"), kColumnStatus), "Blocked");
        Exec(dir.Paths().settingsFile, "UPDATE Settings SET ValueInt = 7 WHERE Name = 'Facebook'");
        Exec(dir.Paths().settingsFile, "UPDATE CustomSites SET Status = 5 WHERE Name = 'Other'");
    }

    // Clicks "Settings" and acts in the window while it runs modally; a window still open
    // afterwards is closed as with Esc. False when the window never opened.
    bool RunSettings(const std::function<void(SettingsDlg&)>& act) {
        // Shared with the timer's function, which may run after the click has returned. It holds
        // its own references to the flag and a copy of `act`, not references to this call's
        // locals.
        auto opened = std::make_shared<bool>(false);
        SettingsDlg* settings = &SettingsOf(*dialog);
        QTimer::singleShot(0, settings, [settings, opened, act] {
            // Not visible means the click opened nothing: `opened` stays false and `act` is not
            // run.
            if (!settings->isVisible()) return;
            *opened = true;
            act(*settings);
            // The click below does not return while the window is open, so a window that `act`
            // left open has to be closed here.
            if (settings->isVisible()) settings->done(QDialog::Rejected);
        });
        // The rewrite that may follow runs on the worker: it is waited for, unless a change
        // ran before (and this is one of its messages).
        const bool changeRunning = ChangeRunning(*dialog);
        QTest::mouseClick(ControlOf(*dialog, res::kIdSettings), Qt::LeftButton);
        // If the click opened no window, the timer has not fired yet. It is delivered here, so it
        // can't go off later in the middle of another step.
        QCoreApplication::processEvents();
        if (!changeRunning) {
            // Skipped when a change was already running: this call then comes from inside that
            // change's message, and the change can't finish before the message returns.
            EXPECT_TRUE(WaitForWorker(*dialog));
        }
        return *opened;
    }
    static void Fill(SettingsDlg& settings, const std::string& name, const std::string& siteList) {
        qobject_cast<QLineEdit*>(ControlOf(settings, res::kIdNameEdit))->setText(QString::fromStdString(name));
        qobject_cast<QLineEdit*>(ControlOf(settings, res::kIdSiteListEdit))->setText(QString::fromStdString(siteList));
    }
    static void Click(SettingsDlg& settings, int id) { QTest::mouseClick(ControlOf(settings, id), Qt::LeftButton); }
    // The menu action works on the selected row, so the selection comes first. Fill() then
    // replaces what the edit put in the two fields.
    static void EditRow(SettingsDlg& settings, const std::string& name) {
        SelectRows(CustomListOf(settings), {name});
        MenuActionOf(settings, res::kMenuEdit)->trigger();
    }

    std::vector<std::string> Texts() const { return messages.recorder.Texts(); }
    // Looks for the 7 and the 5 that SetUp wrote after the window had read its statuses. A rewrite
    // that stored the window's statuses would replace them.
    void ExpectStoredStatusesUntouched() const {
        EXPECT_EQ(StoredStatus(dir.Paths().settingsFile, "Facebook"), 7);
        EXPECT_EQ(One(dir.Paths().settingsFile, "SELECT Status FROM CustomSites WHERE Name = 'Other'"), "5");
    }

    TempDir dir;
    HookedMessageOwner messages;
    RecordingLauncher launcher;
    // Declared after the message owner and the launcher, so it is destroyed before the objects it
    // was given.
    std::unique_ptr<CRavelinDlg> dialog;
    CEnhancedListCtrl* list = nullptr;
    std::string hostsBefore;
};

TEST_F(SettingsCommand, RemovingABlockedNetworkRebuildsTheListAndTakesItsLinesOut) {
    ASSERT_TRUE(RunSettings([](SettingsDlg& settings) {
        SelectRows(CustomListOf(settings), {"Example"});
        MenuActionOf(settings, res::kMenuRemove)->trigger();
        Click(settings, res::kIdClose);
    }));
    EXPECT_EQ(Texts(), std::vector<std::string>{kMessageRemoveConfirm}) << "no success message";
    EXPECT_EQ(RowNamed(*list, "Example"), -1);
    EXPECT_GE(RowNamed(*list, "Other"), 0);
    // Thirty networks of the program plus "Other".
    EXPECT_EQ(list->RowCount(), 31);

    const std::string hosts = ReadBytes(dir.Paths().hostsFile);
    // The user's own lines still stand unchanged at the start of the file.
    EXPECT_EQ(hosts.rfind(kUserHosts, 0), 0u);
    // "Other" adds no lines although settings.db now holds a 5 for it: the rewrite works from the
    // statuses the window has, and there it is not blocked.
    EXPECT_TRUE(SectionLines(hosts).empty()) << hosts;
    EXPECT_EQ(One(dir.Paths().settingsFile, "SELECT count(*) FROM CustomSites WHERE Name = 'Example'"), "0");
    ExpectStoredStatusesUntouched();
    // The model has the network no more: a refresh shows the one left.
    dialog->OnOK();
    EXPECT_EQ(list->RowCount(), 31);
}

TEST_F(SettingsCommand, ChangingAWebsiteListRewritesTheHostsFileWithoutStoringStatuses) {
    ASSERT_TRUE(RunSettings([](SettingsDlg& settings) {
        // The test does not press Close; RunSettings closes the window as with Esc. The change
        // therefore counts from Add/Update on and is not undone by leaving that way.
        EditRow(settings, "Example");
        Fill(settings, "Example", "example.net,www.example.net");
        Click(settings, res::kIdAddUpdate);
    }));
    EXPECT_TRUE(Texts().empty());
    // Equality and not mere presence: the lines of the former list, example.com and
    // cdn.example.com, must be gone.
    EXPECT_EQ(SectionLines(ReadBytes(dir.Paths().hostsFile)), CustomLines("example.net,www.example.net"));
    const int row = RowNamed(*list, "Example");
    ASSERT_GE(row, 0);
    EXPECT_EQ(list->Cell(row, kColumnKey), "example.net,www.example.net") << "the list was rebuilt";
    EXPECT_EQ(list->Cell(row, kColumnStatus), "Blocked");
    ExpectStoredStatusesUntouched();
}

TEST_F(SettingsCommand, ChangingANameOnlyRebuildsTheListAndLeavesTheHostsFileAlone) {
    ASSERT_TRUE(RunSettings([](SettingsDlg& settings) {
        EditRow(settings, "Example");
        // The website list is passed unchanged, so the name is the sole difference and there is
        // nothing to rewrite.
        Fill(settings, "Renamed", kExampleList);
        Click(settings, res::kIdAddUpdate);
    }));
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(RowNamed(*list, "Example"), -1);
    ASSERT_GE(RowNamed(*list, "Renamed"), 0);
    EXPECT_EQ(list->Cell(RowNamed(*list, "Renamed"), kColumnStatus), "Blocked");
    // Byte for byte the file from SetUp, spacing included; a rewrite with the same lines but
    // another layout would fail.
    EXPECT_EQ(ReadBytes(dir.Paths().hostsFile), hostsBefore);
}

TEST_F(SettingsCommand, AddingANetworkShowsItInTheMainListAndLeavesTheHostsFileAlone) {
    ASSERT_TRUE(RunSettings([](SettingsDlg& settings) {
        // Typed with a small first letter, and looked up as "Newcomer" below: the settings window
        // capitalises the name.
        Fill(settings, "newcomer", "new.example.org");
        Click(settings, res::kIdAddUpdate);
    }));
    const int row = RowNamed(*list, "Newcomer");
    ASSERT_GE(row, 0);
    EXPECT_EQ(list->Cell(row, kColumnStatus), "Not Blocked");
    EXPECT_EQ(ReadBytes(dir.Paths().hostsFile), hostsBefore);
}

TEST_F(SettingsCommand, TheFlagsAreClearedBeforeEachOpening) {
    ASSERT_TRUE(RunSettings([](SettingsDlg& settings) {
        SelectRows(CustomListOf(settings), {"Other"});
        MenuActionOf(settings, res::kMenuRemove)->trigger();
    }));
    // The flags outlast the closing of the window, because the main window reads them afterwards.
    // This is why they need clearing at the next opening.
    EXPECT_TRUE(SettingsOf(*dialog).ListChanged());
    EXPECT_TRUE(SettingsOf(*dialog).ReapplyNeeded());
    // Takes the section out although "Example" is still blocked. If a stale flag caused another
    // rewrite, its lines would come back and the comparison below would fail.
    WriteBytes(dir.Paths().hostsFile, kUserHosts);

    bool clearedOnOpening = false;
    ASSERT_TRUE(RunSettings([&](SettingsDlg& settings) {
        clearedOnOpening = !settings.ListChanged() && !settings.ReapplyNeeded();
    }));
    EXPECT_TRUE(clearedOnOpening);
    EXPECT_EQ(ReadBytes(dir.Paths().hostsFile), kUserHosts) << "nothing to reapply the second time";
    // The one confirmation comes from the first opening.
    EXPECT_EQ(Texts(), std::vector<std::string>{kMessageRemoveConfirm});
}

TEST_F(SettingsCommand, ANetworkALockHoldsIsNeitherRemovedNorChanged) {
    ASSERT_EQ(RunCommandLine(dir.Paths(), {QStringLiteral("block"), QStringLiteral("example"), QStringLiteral("--for"),
                                           QStringLiteral("1h"), QStringLiteral("--locked")}),
              0);
    // Read after the lock was set, since the command line may have written the file itself.
    const std::string hosts = ReadBytes(dir.Paths().hostsFile);
    ASSERT_TRUE(RunSettings([](SettingsDlg& settings) {
        SelectRows(CustomListOf(settings), {"Example"});
        MenuActionOf(settings, res::kMenuRemove)->trigger();
        EditRow(settings, "Example");
        Fill(settings, "Example", "example.net");
        Click(settings, res::kIdAddUpdate);
    }));
    const std::vector<std::string> texts = Texts();
    // One confirmation, then a refusal for the removal and one for the edit. Fatal, as the lines
    // below index all three.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], kMessageRemoveConfirm);
    // Just the beginning is compared, because the end of the block depends on when the test runs.
    EXPECT_EQ(texts[1].rfind("Example stays blocked until ", 0), 0u) << texts[1];
    EXPECT_EQ(texts[2], texts[1]);
    EXPECT_EQ(One(dir.Paths().settingsFile, "SELECT SiteList FROM CustomSites WHERE Name = 'Example'"), kExampleList);
    EXPECT_EQ(ReadBytes(dir.Paths().hostsFile), hosts);
    ASSERT_GE(RowNamed(*list, "Example"), 0);
    EXPECT_EQ(list->Cell(RowNamed(*list, "Example"), kColumnStatus), "Blocked");
}

TEST_F(SettingsCommand, ARewriteThatFailsShowsItsMessageOwnedByTheMainWindow) {
    ASSERT_TRUE(RunSettings([this](SettingsDlg& settings) {
        SelectRows(CustomListOf(settings), {"Example"});
        MenuActionOf(settings, res::kMenuRemove)->trigger();
        // Deleted while the window is still open, so the removal has gone through but the rewrite
        // that follows the closing finds no file.
        std::remove(dir.Paths().hostsFile.c_str());
    }));
    EXPECT_EQ(Texts(), (std::vector<std::string>{kMessageRemoveConfirm, kMessageHostsNotFound}));
    EXPECT_EQ(RowNamed(*list, "Example"), -1) << "the list is rebuilt all the same";
    ExpectStoredStatusesUntouched();
}

TEST_F(SettingsCommand, SettingsDoesNothingWhileAChangeRuns) {
    // The flags of an earlier opening, which an opening would clear.
    ASSERT_TRUE(RunSettings([](SettingsDlg& settings) {
        SelectRows(CustomListOf(settings), {"Other"});
        MenuActionOf(settings, res::kMenuRemove)->trigger();
    }));
    ASSERT_TRUE(SettingsOf(*dialog).ListChanged());

    // A change that fails on a missing hosts file shows its message while it runs.
    std::remove(dir.Paths().hostsFile.c_str());
    bool busy = false;
    // Starts as true, so the false expected below must come from the attempt in the message hook.
    bool opened = true;
    bool tried = false;
    messages.onMessage = [&](const std::string& text) {
        if (text != kMessageHostsNotFound || tried) return;
        // Set before the attempt, so that a further message with this text does not start it again
        // from within itself.
        tried = true;
        busy = ChangeRunning(*dialog);
        // This runs inside the message of the change in progress, so RunSettings sees it running
        // and does not wait for the worker.
        opened = RunSettings([](SettingsDlg&) {});
        dialog->OnSettings();  // the handler itself, not only its disabled button
    };
    SelectRows(*list, {"Facebook"});
    QTest::mouseClick(ControlOf(*dialog, res::kIdBlock), Qt::LeftButton);
    ASSERT_TRUE(WaitForWorker(*dialog));
    EXPECT_TRUE(busy);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(SettingsOf(*dialog).ListChanged()) << "the flags are not even cleared";
    EXPECT_EQ(ControlOf(SettingsOf(*dialog), res::kIdCustomList), nullptr) << "the window was never built";
    // The failed change must not create the missing hosts file either.
    EXPECT_FALSE(std::filesystem::exists(dir.Paths().hostsFile));
}

}  // namespace
}  // namespace hushline::ui

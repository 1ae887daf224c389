// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <vector>

#include "engine/schedule/LocalCalendar.h"
#include "engine/MessageTexts.h"
#include "engine/networks/NetworkRows.h"
#include "platform/SystemClock.h"
#include "res/ResourceIds.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SqlQuery.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CEnhancedListCtrl.h"

namespace hushline::ui {
namespace {

using namespace test;
using hushline::test::Exec;
using hushline::test::One;
using hushline::test::ReadBytes;
using hushline::test::WriteBytes;

constexpr const char* kUserHosts = "127.0.0.1 localhost\n";

// The main window with a timetable that the command line of the same build keeps in the
// same settings.db.
class ScheduleWindow : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes(dir.Paths().hostsFile, kUserHosts);
        PrepareSettings(dir.Paths(), {"Twitter"});
    }
    void Start() {
        dialog = StartMainWindow(dir.Paths(), &messages, &launcher);
        ASSERT_NE(dialog, nullptr);
        list = &NetworkListOf(*dialog);
    }
    int Cli(const QStringList& arguments) const { return RunCommandLine(dir.Paths(), arguments); }
    std::string StatusShown(const std::string& name) const { return test::StatusShown(*list, name); }
    // The end of the timed block the command line stored, as the clock will show it.
    std::string UntilShown() const {
        const std::int64_t until = std::stoll(One(dir.Paths().settingsFile, "SELECT Until FROM Schedule"));
        const SystemClock clock;
        return LocalCalendar(clock).Describe(until);
    }
    std::vector<std::string> Texts() const { return messages.recorder.Texts(); }

    TempDir dir;
    HookedMessageOwner messages;
    RecordingLauncher launcher;
    std::unique_ptr<CRavelinDlg> dialog;
    CEnhancedListCtrl* list = nullptr;
};

TEST_F(ScheduleWindow, ALockedNetworksUnblockSaysUntilWhenAndChangesNothing) {
    ASSERT_EQ(Cli({QStringLiteral("block"), QStringLiteral("facebook"), QStringLiteral("--for"), QStringLiteral("2h"),
                   QStringLiteral("--locked")}),
              0);
    // A settings.db with the timetable's table opens as any other: no message.
    Start();
    EXPECT_TRUE(Texts().empty());
    ASSERT_EQ(StatusShown("Facebook"), "Blocked");
    const std::string hosts = ReadBytes(dir.Paths().hostsFile);
    const std::string refusal = BlockLockedMessage("Facebook", UntilShown());

    SelectRows(*list, {"Facebook"});
    QTest::mouseClick(ControlOf(*dialog, res::kIdUnblock), Qt::LeftButton);
    ASSERT_TRUE(WaitForWorker(*dialog));
    ASSERT_EQ(Texts(), std::vector<std::string>{refusal});
    EXPECT_EQ(messages.recorder.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(StatusShown("Facebook"), "Blocked");
    EXPECT_EQ(ColorsOf(*list, RowNamed(*list, "Facebook")), "red on white");
    EXPECT_EQ(list->Cell(RowNamed(*list, "Facebook"), kColumnPending), "");

    // Unblock All is refused whole: Twitter, which no lock holds, stays blocked as well.
    QTest::mouseClick(ControlOf(*dialog, res::kIdUnblockAll), Qt::LeftButton);
    ASSERT_TRUE(WaitForWorker(*dialog));
    EXPECT_EQ(Texts(), (std::vector<std::string>{refusal, refusal}));
    EXPECT_EQ(StatusShown("Twitter"), "Blocked");
    EXPECT_EQ(ReadBytes(dir.Paths().hostsFile), hosts);
    EXPECT_EQ(StoredStatus(dir.Paths().settingsFile, "Facebook"), 1);
    EXPECT_EQ(StoredStatus(dir.Paths().settingsFile, "Twitter"), 1);

    // Blocking stays possible.
    SelectRows(*list, {"Reddit"});
    QTest::mouseClick(ControlOf(*dialog, res::kIdBlock), Qt::LeftButton);
    ASSERT_TRUE(WaitForWorker(*dialog));
    EXPECT_EQ(Texts().back(), kMessageBlockSuccess);
    EXPECT_EQ(StatusShown("Reddit"), "Blocked");
}

TEST_F(ScheduleWindow, TheOpenWindowFollowsWhatTheTimetableChanges) {
    Start();
    ASSERT_EQ(StatusShown("Facebook"), "Not Blocked");
    ASSERT_EQ(Cli({QStringLiteral("block"), QStringLiteral("facebook"), QStringLiteral("--for"), QStringLiteral("1h")}),
              0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return StatusShown("Facebook") == "Blocked"; }, 10000));

    // The block's end comes: the timer's run unblocks it, and the window shows it.
    Exec(dir.Paths().settingsFile, "UPDATE Schedule SET Created = strftime('%s','now') - 3600, "
                                   "Checked = strftime('%s','now') - 3600, Until = strftime('%s','now') - 1");
    ASSERT_EQ(Cli({QStringLiteral("schedule"), QStringLiteral("run")}), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return StatusShown("Facebook") == "Not Blocked"; }, 10000));
    EXPECT_EQ(StatusShown("Twitter"), "Blocked");
    EXPECT_TRUE(Texts().empty());
    // Unlocked, the window's own unblock of a timed block works as any.
    ASSERT_EQ(Cli({QStringLiteral("block"), QStringLiteral("twitter"), QStringLiteral("--for"), QStringLiteral("1h")}),
              0);
    SelectRows(*list, {"Twitter"});
    QTest::mouseClick(ControlOf(*dialog, res::kIdUnblock), Qt::LeftButton);
    ASSERT_TRUE(WaitForWorker(*dialog));
    EXPECT_EQ(Texts(), std::vector<std::string>{kMessageBlockSuccess});
    EXPECT_EQ(StatusShown("Twitter"), "Not Blocked");
}

}  // namespace
}  // namespace hushline::ui

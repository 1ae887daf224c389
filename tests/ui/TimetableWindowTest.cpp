// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>

#include <ctime>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "engine/schedule/LocalCalendar.h"
#include "engine/MessageTexts.h"
#include "engine/networks/NetworkRows.h"
#include "engine/outputs/ServiceHints.h"
#include "engine/schedule/ServiceUnits.h"
#include "engine/browsers/PolicyFiles.h"
#include "engine/browsers/SystemBrowserPolicies.h"
#include "platform/FileSystem.h"
#include "res/ResourceIds.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingProcessRunner.h"
#include "tests/support/SqlQuery.h"
#include "tests/support/ZoneClock.h"
#include "tests/ui/DialogLookSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/main/WindowTexts.h"
#include "ui/schedule/TimedBlockDlg.h"
#include "ui/schedule/TimetableDlg.h"
#include "ui/settings/OptionsDlg.h"

namespace hushline::ui {
namespace {

using namespace test;
using hushline::test::One;
using hushline::test::RecordingProcessRunner;
using hushline::test::WriteBytes;
using hushline::test::ZoneClock;

constexpr std::int64_t kHour = 3600;
constexpr const char* kUserHosts = "127.0.0.1 localhost\n";

// Drops the seconds, so 3725 becomes 3720. The timetable's fields take hours and minutes only, so
// an entry's expected start must be a whole minute to match.
std::int64_t WholeMinute(std::int64_t instant) { return instant - instant % 60; }

// Sends press and release directly. When the button opens a dialog, the call comes back only after
// that dialog has closed, so whatever drives the dialog must be set with WhenShown before the
// click.
void Click(QWidget& dialog, int id) { QTest::mouseClick(ControlOf(dialog, id), Qt::LeftButton); }

// The window's timetable, timed blocks and options, read back with the real command line
// on the same files. The clock is UTC, the command line's too (the zone is the process's).
class TimetableWindow : public ::testing::Test {
protected:
    // Only the files are made here. The window waits for Start, so that a test can first move the
    // clock or prepare its own seams. Twitter is blocked without any timetable entry, as the
    // contrast to blocks that an entry holds.
    void SetUp() override {
        WriteBytes(dir.Paths().hostsFile, kUserHosts);
        PrepareSettings(dir.Paths(), {"Twitter"});
    }
    // The message owner, launcher and clock of the fixture replace whatever the caller passed in
    // those three seams; the others, such as units and policies, go through as given.
    void Start(MainWindowSeams seams = {}) {
        seams.messages = &messages;
        seams.launcher = &launcher;
        seams.clock = &clock;
        dialog = StartMainWindow(dir.Paths(), std::move(seams));
        ASSERT_NE(dialog, nullptr);
        list = &NetworkListOf(*dialog);
    }
    // Expected texts are formed with the window's own clock, so they follow its zone, not a fixed
    // format written into the tests.
    std::string Describe(std::int64_t instant) const { return LocalCalendar(clock).Describe(instant); }
    std::string Brief(std::int64_t instant) const { return LocalCalendar(clock).DescribeBrief(instant); }
    // A non-zero exit is recorded as a failure but the output is still returned, so the comparison
    // in the test shows what was printed. Commands that are meant to be refused go through
    // RunCommandLine instead.
    std::string Cli(const QStringList& arguments) const {
        const CommandLineRun run = RunCommandLineFor(dir.Paths(), arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString();
        return run.out;
    }
    // The row is looked up by name at each call, so the tests do not depend on the order of the
    // list.
    std::string HoldShown(const std::string& name) const {
        return list->Cell(RowNamed(*list, name), CRavelinDlg::kColumnHold);
    }
    // hushline-cli on these files, as the window names it where no unit runs the timetable.
    std::string CommandLine() const {
        return ServiceHints::CommandLineOf({HUSHLINE_INSTALLED_CLI, "--hosts", dir.Paths().hostsFile, "--settings",
                                            dir.Paths().settingsFile});
    }
    std::vector<std::string> Texts() const { return messages.recorder.Texts(); }
    // The entry rows of the timetable dialog, each as "schedule list" prints its line.
    static std::vector<std::string> EntryLines(TimetableDlg& timetable) {
        auto& entries = *ControlOf<CEnhancedListCtrl>(timetable, res::kIdEntryList);
        std::vector<std::string> lines;
        for (int row = 0; row < entries.RowCount(); ++row) {
            std::string line;
            // Walks the columns from the id to the next change, in the order the command line
            // prints them. The first one, column 0, gets no tab before it.
            for (int column = TimetableDlg::kColumnId; column <= TimetableDlg::kColumnNext; ++column) {
                std::string cell = entries.Cell(row, column);
                // An empty cell is printed as a dash, so an entry without a lock reads "1", "until
                // ...", "-", "all networks" and so on, with tabs between.
                if (cell.empty()) cell = "-";
                line += (column == 0 ? "" : "\t") + cell;
            }
            lines.push_back(line + "\n");
        }
        return lines;
    }

    TempDir dir;
    // Starts at the real time because the command line runs by its own clock: an entry made in the
    // window then means the same to both. Tests that need another moment move only this clock with
    // Set.
    ZoneClock clock{ZoneClock::kUtc, static_cast<std::int64_t>(std::time(nullptr))};
    HookedMessageOwner messages;
    RecordingLauncher launcher;
    // Declared after the clock, messages and launcher it is given pointers to, so it is destroyed
    // before them. The list below belongs to this window and is only borrowed.
    std::unique_ptr<CRavelinDlg> dialog;
    CEnhancedListCtrl* list = nullptr;
};

TEST_F(TimetableWindow, ATimedLockedBlockMadeInTheWindowIsTheCommandLinesAndRefusesUnblock) {
    Start();
    // The selection has to be made before the dialog opens: its first choice names these rows and
    // comes checked because of them.
    SelectRows(*list, {"Facebook", "Reddit"});
    // The checks inside the callback would be skipped without a sound if the dialog never opened;
    // this flag turns that into a failure.
    bool dialogShown = false;
    // Registered before the click that opens the dialog. The callback has to close the dialog
    // itself, here with OK, or that click would not return.
    WhenShown<TimedBlockDlg>([&](TimedBlockDlg& timed) {
        dialogShown = true;
        EXPECT_EQ(ControlOf<QRadioButton>(timed, res::kIdTimedSelected)->text().toStdString(),
                  "Selected: Facebook, Reddit");
        EXPECT_TRUE(ControlOf<QRadioButton>(timed, res::kIdTimedSelected)->isChecked());
        Click(timed, res::kIdTimed2Hours);
        ControlOf<QCheckBox>(timed, res::kIdTimedLocked)->setChecked(true);
        EXPECT_EQ(ControlOf<QLabel>(timed, res::kIdTimedEnd)->text().toStdString(),
                  kTimedEnds + Describe(clock.Now() + 2 * kHour) + kTimedEndsLocked);
        SaveScreenshot(Grab(timed), QStringLiteral("timed-block"));
        Click(timed, res::kIdTimedOk);
    });
    const std::int64_t asked = clock.Now();
    Click(*dialog, res::kIdTimedBlock);
    ASSERT_TRUE(dialogShown);
    // The dialog only hands the block over; the worker stores it. Reading settings.db or the
    // messages before it has finished could find the old state.
    ASSERT_TRUE(WaitForWorker(*dialog));

    // No WHERE is needed: this block is the only entry in the table.
    const std::int64_t until = std::stoll(One(dir.Paths().settingsFile, "SELECT Until FROM Schedule"));
    EXPECT_EQ(until, asked + 2 * kHour);
    const std::string end = Describe(until);
    // Comparing the whole list also shows that the result and the timer's hint come as one
    // message, with an empty line between them, and that nothing else was said.
    ASSERT_EQ(Texts(), std::vector<std::string>{TimedBlockDoneText("Facebook, Reddit", end, true) + "\n\n" +
                                                 ServiceHints::Timer(TimerState::Untouched, CommandLine())});
    // Exactly the entry "block facebook reddit --for 2h --locked" makes.
    EXPECT_EQ(Cli({QStringLiteral("schedule"), QStringLiteral("list")}),
              "1\tuntil " + end + "\tlocked\tFacebook, Reddit\tunblocks " + end + "\n");
    for (const char* name : {"Facebook", "Reddit"}) {
        EXPECT_EQ(StatusShown(*list, name), "Blocked") << name;
        // The column uses the brief form of the end, while messages and the command line use the
        // full one.
        EXPECT_EQ(HoldShown(name), "until " + Brief(until) + ", locked") << name;
    }
    EXPECT_EQ(HoldShown("Twitter"), "") << "blocked by hand: nothing holds it";
    SaveScreenshot(Grab(*dialog), QStringLiteral("main-window-timed-block"));

    // The lock holds in the window as on the command line.
    SelectRows(*list, {"Reddit"});
    Click(*dialog, res::kIdUnblock);
    ASSERT_TRUE(WaitForWorker(*dialog));
    // The message of the timed block is still recorded, so only the last one is the refusal.
    EXPECT_EQ(Texts().back(), BlockLockedMessage("Reddit", end));
    EXPECT_EQ(StatusShown(*list, "Reddit"), "Blocked");
    EXPECT_EQ(RunCommandLine(dir.Paths(), {QStringLiteral("unblock"), QStringLiteral("facebook")}), 1);
}

TEST_F(TimetableWindow, TheDialogRefusesAnEndThatCannotBeAndBlocksAllWithoutASelection) {
    Start();
    struct Try {
        const char* duration;
        std::string said;
    };
    // Three ways to fail with the same message: a form that is not taken, a number of days that is
    // too long, and nothing typed.
    const Try tries[] = {
        {"2 hours", kMessageTimedBadDuration},
        {"367d", kMessageTimedBadDuration},
        {"", kMessageTimedBadDuration},
    };
    for (const Try& attempt : tries) {
        WhenShown<TimedBlockDlg>([&](TimedBlockDlg& timed) {
            EXPECT_FALSE(ControlOf<QRadioButton>(timed, res::kIdTimedSelected)->isEnabled()) << "nothing selected";
            Click(timed, res::kIdTimedOther);
            ControlOf<QLineEdit>(timed, res::kIdTimedDuration)->setText(QString::fromUtf8(attempt.duration));
            // A refused OK leaves the dialog open, so the callback has to press Cancel as well;
            // otherwise the click that opened it would not come back.
            Click(timed, res::kIdTimedOk);
            EXPECT_TRUE(timed.isVisible()) << "a refused end keeps the dialog open";
            Click(timed, res::kIdTimedCancel);
        });
        Click(*dialog, res::kIdTimedBlock);
        EXPECT_EQ(Texts().back(), attempt.said) << attempt.duration;
    }
    // A date that has passed is refused with the end it names.
    WhenShown<TimedBlockDlg>([&](TimedBlockDlg& timed) {
        Click(timed, res::kIdTimedUntil);
        ControlOf<QCheckBox>(timed, res::kIdTimedOnDate)->setChecked(true);
        // 2 January 2020 was a Thursday, which the expected text names along with the date and
        // time. The clock's zone is UTC, so 09:30 stays 09:30.
        ControlOf<QDateEdit>(timed, res::kIdTimedUntilDate)->setDate(QDate(2020, 1, 2));
        ControlOf<QTimeEdit>(timed, res::kIdTimedUntilTime)->setTime(QTime(9, 30));
        Click(timed, res::kIdTimedOk);
        Click(timed, res::kIdTimedCancel);
    });
    Click(*dialog, res::kIdTimedBlock);
    EXPECT_EQ(Texts().back(), TimedEndPassedText("Thu 2020-01-02 09:30"));
    EXPECT_EQ(Cli({QStringLiteral("schedule"), QStringLiteral("list")}), "") << "nothing was stored";

    // A typed duration, for every network.
    WhenShown<TimedBlockDlg>([&](TimedBlockDlg& timed) {
        EXPECT_TRUE(ControlOf<QRadioButton>(timed, res::kIdTimedAll)->isChecked());
        // Real key strokes, with no click on the choice for another duration: the end of 90
        // minutes expected below shows that typing alone is enough. Return then takes the place of
        // the OK button.
        QTest::keyClicks(ControlOf<QLineEdit>(timed, res::kIdTimedDuration), QStringLiteral("1h30m"));
        QTest::keyClick(ControlOf<QLineEdit>(timed, res::kIdTimedDuration), Qt::Key_Return);
    });
    const std::int64_t asked = clock.Now();
    Click(*dialog, res::kIdTimedBlock);
    ASSERT_TRUE(WaitForWorker(*dialog));
    const std::string end = Describe(asked + 90 * 60);
    EXPECT_EQ(Cli({QStringLiteral("schedule"), QStringLiteral("list")}),
              "1\tuntil " + end + "\t-\tall networks\tunblocks " + end + "\n");
    // Badoo was neither selected nor named anywhere, so its block shows that the entry covers all
    // networks.
    EXPECT_EQ(StatusShown(*list, "Badoo"), "Blocked");
    EXPECT_EQ(HoldShown("Badoo"), "until " + Brief(asked + 90 * 60));
}

TEST_F(TimetableWindow, AnEntryAddedInTheWindowIsRunByTheCommandLineAndRemovedOnlyOutsideItsLock) {
    // The window stands two hours back: the entry's start, an hour later, has passed for
    // the command line's clock when it runs.
    const std::int64_t start = WholeMinute(clock.Now()) - kHour;
    const std::int64_t end = start + 2 * kHour;
    clock.Set(start - kHour);
    Start();
    SelectRows(*list, {"Facebook"});
    // The remainder by 86400 is the second of the day, which is right only because the zone is
    // UTC. Hours that cross midnight, such as 23:10 to 01:10, come out as a later and an earlier
    // time of day.
    const QTime from = QTime(0, 0).addSecs(static_cast<int>(start % 86400));
    const QTime to = QTime(0, 0).addSecs(static_cast<int>(end % 86400));
    std::vector<std::string> shownLines;
    WhenShown<TimetableDlg>([&](TimetableDlg& timetable) {
        // Needs the seven day ids to follow one another from Monday. With every day checked, the
        // test does not depend on the weekday it runs on, nor on hours that cross midnight.
        for (int day = 0; day < 7; ++day) ControlOf<QCheckBox>(timetable, res::kIdMonday + day)->setChecked(true);
        ControlOf<QTimeEdit>(timetable, res::kIdFromTime)->setTime(from);
        ControlOf<QTimeEdit>(timetable, res::kIdToTime)->setTime(to);
        ControlOf<QCheckBox>(timetable, res::kIdEntryLocked)->setChecked(true);
        // The main list's selection comes checked.
        auto& networks = *ControlOf<QListWidget>(timetable, res::kIdEntryNetworks);
        for (int row = 0; row < networks.count(); ++row)
            EXPECT_EQ(networks.item(row)->checkState() == Qt::Checked, networks.item(row)->text() == "Facebook");
        Click(timetable, res::kIdAddEntry);
        // The entry is added by the main window's worker while this dialog stays open. The rows
        // are read only after it has finished, and before Close, since the dialog cannot be asked
        // afterwards.
        EXPECT_TRUE(WaitForWorker(*dialog));
        shownLines = EntryLines(timetable);
        SaveScreenshot(Grab(timetable), QStringLiteral("timetable"));
        Click(timetable, res::kIdTimetableClose);
    });
    Click(*dialog, res::kIdTimetable);

    const std::string line = "1\tevery day " + from.toString("HH:mm").toStdString() + "-" +
                             to.toString("HH:mm").toStdString() + "\tlocked\tFacebook\tblocks " + Describe(start) + "\n";
    EXPECT_EQ(shownLines, std::vector<std::string>{line});
    EXPECT_EQ(Texts(), std::vector<std::string>{ServiceHints::Timer(TimerState::Untouched, CommandLine())});
    // The command line's clock is inside the hours already: its next change is the end.
    EXPECT_EQ(Cli({QStringLiteral("schedule"), QStringLiteral("list")}),
              line.substr(0, line.rfind("\tblocks ")) + "\tunblocks " + Describe(end) + "\n");
    EXPECT_EQ(StatusShown(*list, "Facebook"), "Not Blocked") << "outside its hours";
    // Outside the hours the time shown is when the block starts; inside them it is when the block
    // ends.
    EXPECT_EQ(HoldShown("Facebook"), "timetable, until " + Brief(start));

    // The timer's run at the command line's own time: the start has come.
    Cli({QStringLiteral("schedule"), QStringLiteral("run")});
    // The change came from outside the window, so there is no worker of its own to wait for. The
    // window has to notice the changed files, and qWaitFor serves its events meanwhile, for ten
    // seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([&] { return StatusShown(*list, "Facebook") == "Blocked"; }, 10000));

    // Inside its locked hours the window refuses to remove it, with the lock's message.
    clock.Set(start + 10 * 60);
    // Used once inside and once outside the locked hours. It takes the first row, which is the
    // only entry, and leaves the rows that remain in shownLines for the caller to compare.
    const auto remove = [&] {
        WhenShown<TimetableDlg>([&](TimetableDlg& timetable) {
            auto& entries = *ControlOf<CEnhancedListCtrl>(timetable, res::kIdEntryList);
            entries.topLevelItem(0)->setSelected(true);
            Click(timetable, res::kIdRemoveEntry);
            EXPECT_TRUE(WaitForWorker(*dialog));
            shownLines = EntryLines(timetable);
            Click(timetable, res::kIdTimetableClose);
        });
        Click(*dialog, res::kIdTimetable);
    };
    remove();
    EXPECT_EQ(Texts().back(), EntryLockedText(1, "Facebook", Describe(end)));
    EXPECT_EQ(shownLines.size(), 1u);
    EXPECT_EQ(HoldShown("Facebook"), "timetable, until " + Brief(end) + ", locked");
    SaveScreenshot(Grab(*dialog), QStringLiteral("main-window-timetable"));

    // Outside them it goes; the status stays as it is.
    clock.Set(end + 10 * 60);
    // Earlier messages stay recorded, so silence is shown by a count that does not grow.
    const std::size_t said = Texts().size();
    remove();
    EXPECT_EQ(Texts().size(), said) << "nothing to say";
    EXPECT_TRUE(shownLines.empty());
    EXPECT_EQ(Cli({QStringLiteral("schedule"), QStringLiteral("list")}), "");
    // Removing an entry takes away the hold, not the block: the status stays until someone changes
    // it.
    EXPECT_EQ(StatusShown(*list, "Facebook"), "Blocked");
    EXPECT_EQ(HoldShown("Facebook"), "");
}

TEST_F(TimetableWindow, AnEntryTheFieldsCannotMakeIsRefusedWithTheWindowsWords) {
    Start();
    // No case has a network checked, as nothing is selected in the main list. The first two still
    // get their own message, so days and times are looked at before networks. The second case sets
    // the end to 08:00, the time the start field opens with.
    const struct {
        const char* label;
        std::function<void(TimetableDlg&)> fill;
        std::string said;
    } cases[] = {
        {"no day",
         [](TimetableDlg& t) {
             for (int day = 0; day < 7; ++day) ControlOf<QCheckBox>(t, res::kIdMonday + day)->setChecked(false);
         },
         kMessageNoDays},
        {"the same times", [](TimetableDlg& t) { ControlOf<QTimeEdit>(t, res::kIdToTime)->setTime(QTime(8, 0)); },
         kMessageSameTimes},
        {"no network", [](TimetableDlg&) {}, kMessageNoNetworks},
    };
    for (const auto& c : cases) {
        WhenShown<TimetableDlg>([&](TimetableDlg& timetable) {
            c.fill(timetable);
            Click(timetable, res::kIdAddEntry);
            EXPECT_TRUE(EntryLines(timetable).empty()) << c.label;
            Click(timetable, res::kIdTimetableClose);
        });
        Click(*dialog, res::kIdTimetable);
        EXPECT_EQ(Texts().back(), c.said) << c.label;
    }
    EXPECT_EQ(Cli({QStringLiteral("schedule"), QStringLiteral("list")}), "");
}

// The guard's switch in the options dialog, with systemctl recorded (and the browsers'
// policies in the test's folder, so that only the guard's hint is shown).
TEST_F(TimetableWindow, TheGuardIsSwitchedThroughTheUnitsOrTheDialogSaysWhatToRunInstead) {
    RecordingProcessRunner runner;
    // Only a path so far. While nothing exists there the units count systemd as absent; the test
    // creates the folder later to switch to the other case with the same window.
    const std::string systemd = dir.File("run-systemd-system");
    ServiceUnits units(runner, FileSystem::Default(), systemd);
    PolicyFiles policies(FileSystem::Default(), PolicyFiles::Locations::Under(dir.File("root")),
                         SystemBrowserPolicies::StatePath(dir.Paths()));
    Start({.units = &units, .policies = &policies});
    // Opens the options anew for each step, so that the switch and the hint are built from the
    // state at that moment, and closes them after the checks.
    const auto options = [&](std::function<void(OptionsDlg&)> act) {
        WhenShown<OptionsDlg>([&](OptionsDlg& shown) {
            act(shown);
            Click(shown, res::kIdOptionsClose);
        });
        QTest::mouseClick(ControlOf(*dialog, res::kIdOptionsLink), Qt::LeftButton);
    };

    // Without systemd nothing can be switched: what to run instead.
    options([&](OptionsDlg& shown) {
        EXPECT_FALSE(ControlOf<QCheckBox>(shown, res::kIdGuardSwitch)->isEnabled());
        EXPECT_EQ(ControlOf<QPlainTextEdit>(shown, res::kIdOptionsHint)->toPlainText().toStdString(),
                  std::string(kMessageGuardNoSystemd) + " " + ServiceHints::GuardWithoutSystemd(
                      ServiceHints::CommandLineOf({HUSHLINE_INSTALLED_CLI})));
    });
    // Without systemd not even the question whether the guard is enabled is put to systemctl.
    EXPECT_TRUE(runner.ran.empty());

    ASSERT_TRUE(std::filesystem::create_directory(systemd));
    runner.statuses = {1, 0, 0};  // not enabled; switched on; enabled now
    options([&](OptionsDlg& shown) {
        auto& guard = *ControlOf<QCheckBox>(shown, res::kIdGuardSwitch);
        EXPECT_TRUE(guard.isEnabled());
        EXPECT_FALSE(guard.isChecked());
        // Asks whether the hint itself is hidden inside the dialog. With systemd present and the
        // policies in the test's folder there is nothing to tell.
        EXPECT_FALSE(ControlOf<QPlainTextEdit>(shown, res::kIdOptionsHint)->isVisibleTo(&shown));
        SaveScreenshot(Grab(shown), QStringLiteral("options"));
        guard.click();
        EXPECT_TRUE(WaitForWorker(*dialog));
        EXPECT_TRUE(guard.isChecked());
    });
    // One question when the dialog opens, the switch, and one more question afterwards: the box
    // shows the answer of the units, not just the click.
    EXPECT_EQ(runner.RunLines(), (std::vector<std::string>{
                                     "systemctl --quiet is-enabled hushline-guard.path",
                                     "systemctl --quiet enable --now hushline-guard.path hushline-guard.service",
                                     "systemctl --quiet is-enabled hushline-guard.path",
                                 }));
    EXPECT_TRUE(Texts().empty());

    // systemctl fails: its message, and the switch shows what the units say.
    runner.ran.clear();
    // Enabled at first, then the switching off fails, then still enabled. The click has already
    // cleared the box, so only the last answer can check it again.
    runner.statuses = {0, 1, 0};
    options([&](OptionsDlg& shown) {
        auto& guard = *ControlOf<QCheckBox>(shown, res::kIdGuardSwitch);
        EXPECT_TRUE(guard.isChecked());
        guard.click();
        EXPECT_TRUE(WaitForWorker(*dialog));
        EXPECT_TRUE(guard.isChecked()) << "still on";
    });
    EXPECT_EQ(Texts(), std::vector<std::string>{kMessageGuardSwitchFailed});
}

// No units or policies are passed in here. The hint's command names the test's own hosts and
// settings files, unlike the plain command in the case without systemd.
TEST_F(TimetableWindow, FilesThatAreNotTheSystemsGetTheCrontabLinesForThemInstead) {
    Start();
    WhenShown<OptionsDlg>([&](OptionsDlg& shown) {
        EXPECT_FALSE(ControlOf<QCheckBox>(shown, res::kIdGuardSwitch)->isEnabled());
        EXPECT_EQ(ControlOf<QPlainTextEdit>(shown, res::kIdOptionsHint)->toPlainText().toStdString(),
                  std::string(kBrowsersUnmanagedNote) + "\n\n" + ServiceHints::GuardElsewhere(CommandLine()));
        Click(shown, res::kIdOptionsClose);
    });
    QTest::mouseClick(ControlOf(*dialog, res::kIdOptionsLink), Qt::LeftButton);
    // The hint stands in the dialog; opening the options brings up no message.
    EXPECT_TRUE(Texts().empty());
}

}  // namespace
}  // namespace hushline::ui

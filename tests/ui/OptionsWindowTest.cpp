// SPDX-License-Identifier: GPL-3.0-or-later
// CTest label: threads
// The options' switches for closing connections and for the browsers, on a real
// settings.db, with the browsers' policy folders under the test's own folder and a system
// network that records what it is asked; and the dialogs' changes made on the window's
// worker while the window keeps answering.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Actions.h"
#include "engine/schedule/LocalCalendar.h"
#include "engine/MessageTexts.h"
#include "engine/schedule/ScheduleEntry.h"
#include "engine/browsers/PolicyFiles.h"
#include "engine/browsers/SystemBrowserPolicies.h"
#include "platform/FileSystem.h"
#include "res/ResourceIds.h"
#include "store/SettingsStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingNetwork.h"
#include "tests/support/ZoneClock.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/main/WindowTexts.h"
#include "ui/schedule/TimetableDlg.h"
#include "ui/settings/OptionsDlg.h"

namespace hushline::ui {
namespace {

using namespace test;
using namespace std::chrono_literals;
using hushline::test::ReadBytes;
using hushline::test::RecordingNetwork;
using hushline::test::WriteBytes;
using hushline::test::ZoneClock;

constexpr const char* kUserHosts = "127.0.0.1 localhost\n";

bool Exists(const std::string& path) { return FileSystem::Default().Attributes(path).valid; }

class OptionsWindow : public ::testing::Test {
protected:
    enum class Policies { InTheTestsFolder, None };

    void SetUp() override {
        WriteBytes(dir.Paths().hostsFile, kUserHosts);
        PrepareSettings(dir.Paths(), {"Twitter"});
    }
    void Start(Policies given = Policies::InTheTestsFolder, StoreWaits waits = {}) {
        MainWindowSeams seams;
        seams.messages = &messages;
        seams.launcher = &launcher;
        seams.clock = &clock;
        seams.network = &network;
        seams.storeWaits = waits;
        if (given == Policies::InTheTestsFolder) seams.policies = &policies;
        dialog = StartMainWindow(dir.Paths(), std::move(seams));
        ASSERT_NE(dialog, nullptr);
    }
    // Opens the options from the main window's link, acts, and closes them.
    void InOptions(const std::function<void(OptionsDlg&)>& act) {
        bool shown = false;
        WhenShown<OptionsDlg>([&](OptionsDlg& options) {
            shown = true;
            act(options);
            QTest::mouseClick(ControlOf(options, res::kIdOptionsClose), Qt::LeftButton);
        });
        QTest::mouseClick(ControlOf(*dialog, res::kIdOptionsLink), Qt::LeftButton);
        EXPECT_TRUE(shown);
    }
    // Clicks a switch, as the user does, and waits for its change to be over.
    void Switch(OptionsDlg& options, int id) {
        ControlOf<QCheckBox>(options, id)->click();
        EXPECT_TRUE(WaitForWorker(*dialog));
    }
    // What a front door of its own reads from the files now.
    struct Stored {
        std::optional<bool> connections;
        BrowserPolicyChange::State browsers;
    };
    Stored ReadStored() {
        SettingsStore store(dir.Paths().settingsFile, FileSystem::Default());
        Actions actions(FileSystem::Default(), store, dir.Paths(), clock);
        PolicyFiles ownPolicies(FileSystem::Default(), locations, SystemBrowserPolicies::StatePath(dir.Paths()));
        actions.SetBrowserPolicies(ownPolicies);
        return {actions.ConnectionClosingIsOn(), actions.BrowsersStatus()};
    }
    std::string ChromiumPolicies() const { return ReadBytes(locations.chromiumFolders[0] + "/hushline.json"); }
    std::vector<std::string> Texts() const { return messages.recorder.Texts(); }

    TempDir dir;
    ZoneClock clock{ZoneClock::kUtc, static_cast<std::int64_t>(std::time(nullptr))};
    PolicyFiles::Locations locations = PolicyFiles::Locations::Under(dir.File("root"));
    PolicyFiles policies{FileSystem::Default(), locations, SystemBrowserPolicies::StatePath(dir.Paths())};
    RecordingNetwork network{dir.Paths().hostsFile};
    HookedMessageOwner messages;
    RecordingLauncher launcher;
    std::unique_ptr<CRavelinDlg> dialog;
};

// Each switch as stored when the dialog opens, switched away and back through the front
// door, with what the outcome says and what it did beyond settings.db.
TEST_F(OptionsWindow, EachSwitchShowsWhatIsStoredAndSwitchesItBothWays) {
    Start();
    const struct {
        const char* label;
        int id;
        bool onAtFirst;
        std::function<bool(const Stored&)> storedOn;
        // The messages of switching it on, and off.
        std::vector<std::string> saidOn, saidOff;
        // What it did beyond settings.db, once switched: on or off.
        std::function<void(bool on)> effects;
    } switches[] = {
        {"closing connections", res::kIdConnectionsSwitch, true,
         [](const Stored& stored) { return stored.connections.value(); }, {}, {},
         [&](bool on) {
             // Switched off, every fenced address passes at once; on, nothing is asked.
             EXPECT_EQ(network.calls, on ? std::vector<std::string>{} : std::vector<std::string>{"remove fence"});
             network.calls.clear();
         }},
        {"the browsers option", res::kIdBrowsersSwitch, false,
         [](const Stored& stored) {
             EXPECT_TRUE(stored.browsers.disagreeing.empty()) << "the policies agree with the option";
             return stored.browsers.on;
         },
         {kMessageBrowsersOn}, {kMessageBrowsersOff},
         [&](bool on) {
             if (on) {
                 EXPECT_NE(ChromiumPolicies().find("\"twitter.com\""), std::string::npos);
             } else {
                 EXPECT_FALSE(Exists(dir.File("root"))) << "every trace of ours is out";
             }
             EXPECT_TRUE(network.calls.empty());
         }},
    };
    for (const auto& each : switches) {
        SCOPED_TRACE(each.label);
        for (const bool on : {!each.onAtFirst, each.onAtFirst}) {
            messages.recorder.messages.clear();
            InOptions([&](OptionsDlg& options) {
                auto& box = *ControlOf<QCheckBox>(options, each.id);
                EXPECT_TRUE(box.isEnabled());
                EXPECT_EQ(box.isChecked(), !on) << "read as stored when the dialog opens";
                Switch(options, each.id);
                EXPECT_EQ(box.isChecked(), on);
                EXPECT_TRUE(box.isEnabled());
            });
            EXPECT_EQ(each.storedOn(ReadStored()), on);
            EXPECT_EQ(Texts(), on ? each.saidOn : each.saidOff);
            for (const auto& message : messages.recorder.messages)
                EXPECT_EQ(message.icon, MessageIcon::Information) << message.text;
            each.effects(on);
        }
    }
}

// The browsers' block lists are part of a locked block: switching them off while it holds
// is refused with the lock's message, and the switch goes back on.
TEST_F(OptionsWindow, BrowsersOffWhileALockHoldsIsRefusedWithTheLocksMessageAndTheSwitchGoesBack) {
    Start();
    InOptions([&](OptionsDlg& options) { Switch(options, res::kIdBrowsersSwitch); });
    ScheduleEntry timed;
    timed.networks = {"Reddit"};
    timed.until = clock.Now() + 3600;
    timed.locked = true;
    {
        SettingsStore store(dir.Paths().settingsFile, FileSystem::Default());
        Actions actions(FileSystem::Default(), store, dir.Paths(), clock);
        actions.SetBrowserPolicies(policies);
        ASSERT_EQ(actions.BlockUntil(timed).result, ScheduleOutcome::Result::Done);
    }
    const std::string before = ChromiumPolicies();
    ASSERT_NE(before.find("\"reddit.com\""), std::string::npos);
    messages.recorder.messages.clear();

    InOptions([&](OptionsDlg& options) {
        auto& box = *ControlOf<QCheckBox>(options, res::kIdBrowsersSwitch);
        EXPECT_TRUE(box.isChecked());
        Switch(options, res::kIdBrowsersSwitch);
        EXPECT_TRUE(box.isChecked()) << "still on";
        EXPECT_TRUE(box.isEnabled());
    });
    ASSERT_EQ(messages.recorder.messages.size(), 1u);
    EXPECT_EQ(Texts()[0], BlockLockedMessage("Reddit", LocalCalendar(clock).Describe(*timed.until)));
    EXPECT_EQ(messages.recorder.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(ChromiumPolicies(), before);
    EXPECT_TRUE(ReadStored().browsers.on);
}

// A change that cannot take the change lock (another window or command keeps it) says so,
// and the switch shows what is stored, as it did.
TEST_F(OptionsWindow, ASwitchRefusedForTheChangeLockSaysSoAndGoesBack) {
    Start(Policies::InTheTestsFolder, {20ms, 20ms});
    SettingsStore other(dir.Paths().settingsFile, FileSystem::Default());
    const std::unique_ptr<FileLock> held = other.LockChanges();
    ASSERT_NE(held, nullptr);
    const struct {
        const char* label;
        int id;
        bool stored;
    } switches[] = {
        {"closing connections", res::kIdConnectionsSwitch, true},
        {"the browsers option", res::kIdBrowsersSwitch, false},
    };
    for (const auto& each : switches) {
        SCOPED_TRACE(each.label);
        messages.recorder.messages.clear();
        InOptions([&](OptionsDlg& options) {
            auto& box = *ControlOf<QCheckBox>(options, each.id);
            Switch(options, each.id);
            EXPECT_EQ(box.isChecked(), each.stored);
        });
        EXPECT_EQ(Texts(), std::vector<std::string>{kMessageChangeLocked});
    }
    EXPECT_TRUE(network.calls.empty());
    EXPECT_FALSE(Exists(dir.File("root")));
}

TEST_F(OptionsWindow, WhereTheHostsFileIsNotTheSystemsTheBrowsersSwitchIsGreyedWithTheReason) {
    Start(Policies::None);
    InOptions([&](OptionsDlg& options) {
        auto& box = *ControlOf<QCheckBox>(options, res::kIdBrowsersSwitch);
        EXPECT_FALSE(box.isEnabled());
        EXPECT_FALSE(box.isChecked());
        const auto* hint = ControlOf<QPlainTextEdit>(options, res::kIdOptionsHint);
        EXPECT_TRUE(hint->isVisibleTo(&options));
        EXPECT_EQ(hint->toPlainText().toStdString().rfind(kBrowsersUnmanagedNote, 0), 0u)
            << "the reason first, right below the switch";
        // Closing connections is a switch of settings.db, whatever the hosts file.
        EXPECT_TRUE(ControlOf<QCheckBox>(options, res::kIdConnectionsSwitch)->isEnabled());
    });
    EXPECT_TRUE(Texts().empty());
}

// What the dialog reads when it opens, from a settings.db it cannot read: said once, and
// the switches it greys.
TEST_F(OptionsWindow, SwitchesThatCannotBeReadAreGreyedAndSaidOnce) {
    Start();
    WriteBytes(dir.Paths().settingsFile, "not a database, but a file of someone's own");
    InOptions([&](OptionsDlg& options) {
        for (const int id : {res::kIdConnectionsSwitch, res::kIdBrowsersSwitch})
            EXPECT_FALSE(ControlOf<QCheckBox>(options, id)->isEnabled()) << id;
    });
    EXPECT_EQ(Texts(), std::vector<std::string>{kMessageStoreOpenAtStart});
}

// Every sentence fits its label: none is cut off.
TEST_F(OptionsWindow, EachSentenceFitsItsLabel) {
    Start();
    InOptions([&](OptionsDlg& options) {
        for (const int id : {res::kIdGuardNote, res::kIdConnectionsNote, res::kIdBrowsersNote}) {
            const auto* note = ControlOf<QLabel>(options, id);
            ASSERT_NE(note, nullptr);
            EXPECT_FALSE(note->text().isEmpty()) << id;
            EXPECT_LE(note->heightForWidth(note->width()), note->height()) << id << ": " << note->text().toStdString();
        }
    });
}

// The switches sit one below the other in the room the dialog left them: none covers the
// next, nor the hint and Close below them.
TEST_F(OptionsWindow, NoControlOfTheColumnCoversTheNext) {
    Start();
    InOptions([&](OptionsDlg& options) {
        const int column[] = {res::kIdGuardSwitch,     res::kIdGuardNote,      res::kIdConnectionsSwitch,
                              res::kIdConnectionsNote, res::kIdBrowsersSwitch, res::kIdBrowsersNote,
                              res::kIdOptionsHint,     res::kIdOptionsClose};
        for (std::size_t at = 1; at < std::size(column); ++at)
            EXPECT_LT(ControlOf(options, column[at - 1])->geometry().bottom(),
                      ControlOf(options, column[at])->geometry().top())
                << column[at - 1] << " above " << column[at];
    });
}

// Holds the worker in the network's call of that text (or beginning so) until released:
// at the end of the test at the latest, so that nothing waits for ever.
class HeldCall {
public:
    HeldCall(RecordingNetwork& network, std::string call)
        : m_network(network), m_released(m_release.get_future().share()) {
        network.onCall = [this, call = std::move(call), released = m_released](const std::string& made) {
            if (made.rfind(call, 0) != 0) return;
            m_bHeld = true;
            // Long enough for any test machine, short of the test's own end: a change on the
            // window's thread would wait here for a release that thread could never give.
            m_bReleasedInTime = released.wait_for(20s) == std::future_status::ready;
        };
    }
    // Once the worker has handed its result back.
    ~HeldCall() {
        Release();
        m_network.onCall = nullptr;
    }
    bool Held() const { return m_bHeld; }
    bool ReleasedInTime() const { return m_bReleasedInTime; }
    void Release() {
        if (!m_bReleaseGiven) m_release.set_value();
        m_bReleaseGiven = true;
    }

private:
    RecordingNetwork& m_network;
    std::promise<void> m_release;
    std::shared_future<void> m_released;
    std::atomic<bool> m_bHeld{false};
    std::atomic<bool> m_bReleasedInTime{false};
    bool m_bReleaseGiven = false;
};

// A dialog's change (one that waits on the name servers or the fence) runs on the window's
// worker: the window keeps answering meanwhile, its commands and the dialog's are off, the
// dialog does not close, and once the change is over everything comes back as it was.
TEST_F(OptionsWindow, ADialogsChangeRunsOnTheWorkerWhileTheWindowKeepsAnswering) {
    const std::int64_t now = clock.Now() - clock.Now() % 60;
    const auto timeOfDay = [](std::int64_t at) { return QTime(0, 0).addSecs(static_cast<int>(at % 86400)); };
    const struct {
        const char* label;
        int opens;  // the main window's control that opens the dialog
        std::function<void(QWidget&)> fill;
        int changes;           // the dialog's control that makes the change
        const char* call;      // the network's call the change makes
        std::vector<int> off;  // the dialog's controls that are off meanwhile
    } changes[] = {
        {"a timetable entry added inside its hours", res::kIdTimetable,
         [&](QWidget& timetable) {
             for (int day = 0; day < 7; ++day) ControlOf<QCheckBox>(timetable, res::kIdMonday + day)->setChecked(true);
             ControlOf<QTimeEdit>(timetable, res::kIdFromTime)->setTime(timeOfDay(now - 3600));
             ControlOf<QTimeEdit>(timetable, res::kIdToTime)->setTime(timeOfDay(now + 3600));
             auto& networks = *ControlOf<QListWidget>(timetable, res::kIdEntryNetworks);
             for (int row = 0; row < networks.count(); ++row)
                 if (networks.item(row)->text() == "Facebook") networks.item(row)->setCheckState(Qt::Checked);
         },
         res::kIdAddEntry, "look up ", {res::kIdAddEntry, res::kIdRemoveEntry, res::kIdTimetableClose}},
        {"closing connections switched off", res::kIdOptionsLink, [](QWidget&) {}, res::kIdConnectionsSwitch,
         "remove fence", {res::kIdConnectionsSwitch, res::kIdBrowsersSwitch, res::kIdOptionsClose}},
    };
    Start();
    const std::thread::id windowThread = std::this_thread::get_id();
    for (const auto& each : changes) {
        SCOPED_TRACE(each.label);
        network.calls.clear();
        network.callThreads.clear();
        const bool blockAllBefore = ControlOf(*dialog, res::kIdBlockAll)->isEnabled();
        HeldCall held(network, each.call);
        bool shown = false;
        WhenModalShown([&](QWidget& shown_) {
            if (&shown_ == dialog.get()) return false;
            shown = true;
            each.fill(shown_);
            QWidget* control = ControlOf(shown_, each.changes);
            control->setFocus();
            QTest::mouseClick(control, Qt::LeftButton);
            // The click has returned while the change waits on the worker.
            EXPECT_TRUE(QTest::qWaitFor([&] { return held.Held(); }, 10000));
            EXPECT_TRUE(ChangeRunning(*dialog));
            EXPECT_FALSE(ControlOf(*dialog, res::kIdBlockAll)->isEnabled()) << "the window's commands are off";
            for (const int id : each.off) EXPECT_FALSE(ControlOf(shown_, id)->isEnabled()) << id;
            bool answered = false;
            QTimer::singleShot(0, &shown_, [&] { answered = true; });
            EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
            // Closing is refused while the result is on its way back to the dialog.
            QTest::keyClick(&shown_, Qt::Key_Escape);
            EXPECT_TRUE(shown_.isVisible());
            EXPECT_EQ(Texts().back(), kMessageBusy);

            held.Release();
            EXPECT_TRUE(WaitForWorker(*dialog));
            for (const int id : each.off) EXPECT_TRUE(ControlOf(shown_, id)->isEnabled()) << id;
            if (each.changes != res::kIdAddEntry) {
                EXPECT_EQ(shown_.focusWidget(), control) << "the focus is back";
            }
            QTest::keyClick(&shown_, Qt::Key_Escape);
            return true;
        });
        QTest::mouseClick(ControlOf(*dialog, each.opens), Qt::LeftButton);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(held.ReleasedInTime());
        ASSERT_FALSE(network.calls.empty());
        for (std::size_t call = 0; call < network.calls.size(); ++call)
            EXPECT_NE(network.callThreads[call], windowThread) << network.calls[call];
        EXPECT_EQ(ControlOf(*dialog, res::kIdBlockAll)->isEnabled(), blockAllBefore);
    }
    EXPECT_EQ(StatusShown(NetworkListOf(*dialog), "Facebook"), "Blocked") << "the entry blocked at once";
    EXPECT_NE(ReadBytes(dir.Paths().hostsFile).find(" facebook.com"), std::string::npos);
}

}  // namespace
}  // namespace hushline::ui

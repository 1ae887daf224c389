// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/changes/BlockChange.h"
#include "engine/schedule/BlockLocks.h"
#include "engine/changes/CustomNetworkChange.h"
#include "engine/changes/HostsGuard.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRows.h"
#include "engine/changes/ScheduleChange.h"
#include "engine/schedule/ServiceUnits.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/FileSystem.h"
#include "store/ScheduleTable.h"
#include "store/SettingsStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingProcessRunner.h"
#include "tests/support/SqlQuery.h"
#include "tests/support/SqliteSyncCounter.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZoneClock.h"

namespace hushline::test {
namespace {

// One bit for each day: 0x3E sets bits 1 to 5 and leaves 0 and 6 clear. The tests below also use
// 0x41, which is just those two, and 0x7F, which is all seven.
constexpr int kWeekdays = 0x3E;
const std::string kUserLines = "127.0.0.1 localhost\n# the user's own line\n";

// 2026-12-14 is a Monday; Berlin is an hour ahead of UTC in December.
std::int64_t Berlin(int day, int hour, int minute, int second = 0) {
    // Year and month are fixed, so one offset holds for all the days passed in. Berlin(14, 9, 0)
    // gives 08:00 UTC.
    return ZoneClock::Utc(2026, 12, day, hour - 1, minute, second);
}

// A settings.db, a hosts file, the timetable and a machine run by systemd whose systemctl
// calls are recorded, in a temporary folder, on a clock in Berlin that the test moves.
class Schedule : public ::testing::Test {
protected:
    // The objects are wired as the program would use them, all on the same settings.db: store and
    // table open the same file, change writes through both, and locks reads the table by the same
    // clock that the tests move.
    Schedule()
        : paths(dir.Paths()),
          store(paths.settingsFile, FileSystem::Default(), {std::chrono::milliseconds(200), std::chrono::milliseconds(200)}),
          table(paths.settingsFile, FileSystem::Default()),
          clock(ZoneClock::kBerlin, Berlin(14, 8, 0)),
          units(runner, FileSystem::Default(), dir.File("systemd")),
          rewrite(FileSystem::Default(), store, paths),
          change(store, table, rewrite, clock, &units),
          locks(table, clock) {
        // This folder is what marks the machine as run by systemd. The tests that take it away get
        // NoSystemd and no systemctl call.
        std::filesystem::create_directory(dir.File("systemd"));
        WriteBytes(paths.hostsFile, kUserLines);
        auto model = std::make_unique<NetworkModel>();
        model->InitCatalogue();
        // Loading creates settings.db with its tables. The model is thrown away, since each later
        // step loads its own from the file.
        store.LoadSettings(*model);
    }

    // Start and end are minutes since midnight: 540 is 9:00 and 1020 is 17:00. A start above the
    // end, such as 1320 to 360, runs from 22:00 past midnight to 6:00. Neither allNetworks nor
    // until is set here; a test that needs them sets them itself.
    ScheduleEntry Entry(std::vector<std::string> networks, int days, int start, int end, bool locked = false) const {
        ScheduleEntry entry;
        entry.networks = std::move(networks);
        entry.days = days;
        entry.startMinute = start;
        entry.endMinute = end;
        entry.locked = locked;
        return entry;
    }

    // Reads the stored status from the file and not from a model. It knows the built-in networks
    // only: a custom network's status is in the CustomSites table.
    bool Blocked(const std::string& name) const {
        return One(paths.settingsFile, "SELECT ValueInt FROM Settings WHERE Name='" + name + "'") == "1";
    }
    bool InHosts(const std::string& host) const {
        return ReadBytes(paths.hostsFile).find("0.0.0.0 " + host + "\n") != std::string::npos;
    }

    // The window's or the command line's block or unblock of one network, with the lock check.
    BlockOutcome ByHand(const std::string& name, const char* status,
                        std::optional<BlockLocks::Lock>* refusal = nullptr) {
        // A fresh model for each call, as a newly started command would have, so that it sees the
        // statuses which timetable runs have stored in the meantime.
        auto model = std::make_unique<NetworkModel>();
        model->InitCatalogue();
        store.ReloadNetworks(*model);
        MemoryNetworkRows list;
        RefreshStatusList(list, *model);
        std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
        BlockChange::Mark(rows, BlockChange::RowsNamed(rows, name), status);
        BlockChange block(rewrite, store);
        // The check belongs to the caller's setup: the change is handed the locks here, and Apply
        // then answers Locked for a network that an entry holds.
        block.SetLocks(&locks);
        const BlockOutcome outcome = block.Apply(rows, *model);
        if (refusal != nullptr) *refusal = block.Refusal();
        return outcome;
    }
    BlockOutcome Unblock(const std::string& name, std::optional<BlockLocks::Lock>* refusal = nullptr) {
        return ByHand(name, kStatusNotBlocked, refusal);
    }

    // Stands in for one start of the timer. The clock stays at the instant afterwards, so a later
    // change by hand or a lock check happens at that time too.
    ScheduleOutcome RunAt(std::int64_t instant) {
        clock.Set(instant);
        return change.Run();
    }

    // The stored networks with one custom network more, as a window or a command holds them.
    std::unique_ptr<NetworkModel> WithCustom(const std::string& name, const std::string& siteList) {
        auto model = std::make_unique<NetworkModel>();
        model->InitCatalogue();
        store.LoadSettings(*model);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The same goes
        // for Stored below.
        EXPECT_EQ(CustomNetworkChange(store, *model).Add(name, siteList).result, CustomNetworkResult::Done);
        return model;
    }

    std::vector<ScheduleEntry> Stored() {
        std::vector<ScheduleEntry> entries;
        EXPECT_TRUE(table.LoadSchedule(entries));
        return entries;
    }

    // The order of the members matters, as each is built from those above it: paths from the
    // folder, units from the runner, rewrite from the store, and change and locks from nearly all
    // the rest.
    TempDir dir;
    SystemPaths paths;
    SettingsStore store;
    ScheduleTable table;
    ZoneClock clock;
    RecordingProcessRunner runner;
    ServiceUnits units;
    HostsRewrite rewrite;
    ScheduleChange change;
    BlockLocks locks;
};

using Result = ScheduleOutcome::Result;

TEST_F(Schedule, AnEntryAddedInsideItsWindowBlocksAtOnceAndSwitchesTheTimerOn) {
    // 10:00 on a Monday lies within 9:00 to 17:00, so adding the entry has to block straight away
    // and not wait for the next start.
    clock.Set(Berlin(14, 10, 0));
    const ScheduleOutcome added = change.Add(Entry({"facebook", "INSTAGRAM"}, kWeekdays, 540, 1020));
    ASSERT_EQ(added.result, Result::Done);
    EXPECT_EQ(added.entry.id, 1);
    // Stored under the names the list shows.
    EXPECT_EQ(added.entry.networks, (std::vector<std::string>{"Facebook", "Instagram"}));
    EXPECT_EQ(added.blocked, (std::vector<std::string>{"Facebook", "Instagram"}));
    EXPECT_TRUE(Blocked("Facebook"));
    EXPECT_TRUE(Blocked("Instagram"));
    EXPECT_TRUE(InHosts("www.facebook.com"));
    EXPECT_EQ(added.timer, TimerState::Enabled);
    // Exactly one call for the whole change, although two networks were blocked.
    EXPECT_EQ(runner.RunLines(), (std::vector<std::string>{"systemctl --quiet enable --now hushline-schedule.timer"}));
    // systemctl is found on the system's folders, not on the caller's PATH.
    EXPECT_EQ(runner.ran[0].environment, (std::vector<std::string>{"PATH=/usr/sbin:/usr/bin:/sbin:/bin", "LC_ALL=C"}));
}

// An entry kept although blocking its networks then failed says so, apart from a change
// that stored nothing: the front ends show a stored entry whatever came after it.
TEST_F(Schedule, AnEntryStoredWhoseBlockFailedSaysItIsStored) {
    // The two faults strike at different steps. A missing hosts file stops the rewrite itself;
    // refused statuses stop it after the hosts file has been written, which is why the two leave
    // different traces below.
    enum class Fault { StatusesRefused, HostsMissing };
    const struct {
        const char* what;
        bool timed;
        Fault fault;
        Result result;
        RewriteOutcome rewrite;
        std::size_t storedEntries;
    } cases[] = {
        {"weekly, statuses refused", false, Fault::StatusesRefused, Result::StoredNotApplied, RewriteOutcome::NotStored, 1},
        {"timed, statuses refused", true, Fault::StatusesRefused, Result::StoredNotApplied, RewriteOutcome::NotStored, 1},
        {"weekly, no hosts file", false, Fault::HostsMissing, Result::StoredNotApplied, RewriteOutcome::HostsNotFound, 1},
        // A timed block is a block first: without it, nothing is kept.
        {"timed, no hosts file", true, Fault::HostsMissing, Result::Failed, RewriteOutcome::HostsNotFound, 0},
    };
    // At 10:00 the weekly window is open and the timed end at 12:00 is still ahead, so both kinds
    // of entry try to block at once.
    clock.Set(Berlin(14, 10, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the timetable back to empty, so that the number of stored entries in each case
        // counts that case alone.
        Exec(paths.settingsFile, "DROP TABLE IF EXISTS Schedule");
        WriteBytes(paths.hostsFile, kUserLines);
        // The trigger refuses updates of the Settings table only. Rows still go into the
        // timetable, which is how an entry can be stored while its networks' statuses cannot.
        if (c.fault == Fault::StatusesRefused)
            Exec(paths.settingsFile, "CREATE TRIGGER refuse BEFORE UPDATE ON Settings "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        else
            std::filesystem::remove(paths.hostsFile);
        ScheduleEntry entry = Entry({"facebook"}, kWeekdays, 540, 1020);
        entry.until = Berlin(14, 12, 0);
        const ScheduleOutcome outcome = c.timed ? change.BlockUntil(entry) : change.Add(entry);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.failure, ChangeFailure::Rewrite(c.rewrite));
        EXPECT_EQ(outcome.EntryStored(), c.storedEntries == 1);
        EXPECT_EQ(Stored().size(), c.storedEntries);
        // Guarded because front() needs an entry, and the last case stores none.
        if (c.storedEntries == 1) {
            EXPECT_EQ(outcome.entry.id, Stored().front().id);
        }
        EXPECT_FALSE(Blocked("Facebook")) << "settings.db kept the old status";
        if (c.fault == Fault::StatusesRefused) {
            // The hosts file is written before the statuses, and a refusal of the statuses does
            // not take the written lines out again.
            EXPECT_TRUE(InHosts("www.facebook.com")) << "the hosts file blocks it all the same";
            Exec(paths.settingsFile, "DROP TRIGGER refuse");
        }
    }
}

TEST_F(Schedule, OutsideItsWindowNothingChangesUntilItsStart) {
    ASSERT_EQ(change.Add(Entry({"Facebook"}, kWeekdays, 540, 1020)).result, Result::Done);
    EXPECT_FALSE(Blocked("Facebook"));
    // One second before the start, the closest a run can come without reaching the edge.
    EXPECT_EQ(RunAt(Berlin(14, 8, 59, 59)).result, Result::NothingDue);
    EXPECT_FALSE(Blocked("Facebook"));
    // The timer's run a second late still makes the change.
    const ScheduleOutcome run = RunAt(Berlin(14, 9, 0, 1));
    EXPECT_EQ(run.result, Result::Done);
    EXPECT_EQ(run.blocked, std::vector<std::string>{"Facebook"});
    EXPECT_TRUE(Blocked("Facebook"));
    EXPECT_TRUE(InHosts("www.facebook.com"));
    // The run at 9:00:01 has already dealt with the 9:00 edge and stored the time it checked, so a
    // minute later there is nothing left to do.
    EXPECT_EQ(RunAt(Berlin(14, 9, 1)).result, Result::NothingDue);
    // The end is not part of the window: at exactly 17:00 the network is lifted.
    const ScheduleOutcome end = RunAt(Berlin(14, 17, 0));
    EXPECT_EQ(end.unblocked, std::vector<std::string>{"Facebook"});
    EXPECT_FALSE(Blocked("Facebook"));
    EXPECT_FALSE(InHosts("www.facebook.com"));
}

TEST_F(Schedule, AChangeByHandHoldsUntilTheNextEdge) {
    ASSERT_EQ(change.Add(Entry({"Facebook"}, kWeekdays, 540, 1020)).result, Result::Done);
    ASSERT_EQ(RunAt(Berlin(14, 9, 0)).result, Result::Done);
    ASSERT_TRUE(Blocked("Facebook"));

    // Unblocked by hand at 10: every run until the next day's 9 leaves it so.
    clock.Set(Berlin(14, 10, 0));
    ASSERT_EQ(Unblock("Facebook").result, BlockOutcome::Result::Written);
    // The runs at 10:01, 16:59 and 8:59 meet no new edge. The one at 17:00 meets the end but finds
    // the network already unblocked. If a run compared the status with the window instead of
    // looking for edges, the first one would undo the hand's change.
    for (const std::int64_t at : {Berlin(14, 10, 1), Berlin(14, 16, 59), Berlin(14, 17, 0), Berlin(15, 8, 59)}) {
        RunAt(at);
        EXPECT_FALSE(Blocked("Facebook")) << at;
    }
    EXPECT_EQ(RunAt(Berlin(15, 9, 0)).blocked, std::vector<std::string>{"Facebook"});
    EXPECT_TRUE(Blocked("Facebook"));

    // Blocked by hand in the evening: the next start changes nothing, the end after it unblocks.
    RunAt(Berlin(15, 17, 0));
    ASSERT_FALSE(Blocked("Facebook"));
    ASSERT_EQ(ByHand("Facebook", kStatusBlocked).result, BlockOutcome::Result::Written);
    const ScheduleOutcome start = RunAt(Berlin(16, 9, 0));
    // Done with an empty list, not NothingDue: the 9:00 edge was due and is now dealt with, but
    // the network was already blocked, so no status had to change.
    EXPECT_EQ(start.result, Result::Done);
    EXPECT_TRUE(start.blocked.empty());
    EXPECT_TRUE(Blocked("Facebook"));
    RunAt(Berlin(16, 17, 0));
    EXPECT_FALSE(Blocked("Facebook"));
}

TEST_F(Schedule, AMachineThatWasOffCatchesUpWithTheLastEdgeOnly) {
    ASSERT_EQ(change.Add(Entry({"Facebook"}, kWeekdays, 540, 1020)).result, Result::Done);
    ASSERT_EQ(change.Add(Entry({"Twitter"}, kWeekdays, 1320, 360)).result, Result::Done);
    // Off from Monday 8:00 to Tuesday 10:00: Facebook's start and end and Twitter's night
    // went by; Facebook's Tuesday start is the last of its edges.
    const ScheduleOutcome run = RunAt(Berlin(15, 10, 0));
    // Twitter's window opened on Monday at 22:00 and closed on Tuesday at 6:00. Its last edge is
    // an end, and as it was never blocked it is in neither list. Replaying each edge in turn would
    // have blocked it and lifted it again.
    EXPECT_EQ(run.blocked, std::vector<std::string>{"Facebook"});
    EXPECT_TRUE(run.unblocked.empty());
    EXPECT_TRUE(Blocked("Facebook"));
    EXPECT_FALSE(Blocked("Twitter"));
}

TEST_F(Schedule, ALockedEntryRefusesToBeLiftedBeforeItsEnd) {
    clock.Set(Berlin(14, 10, 0));
    ASSERT_EQ(change.Add(Entry({"Facebook"}, kWeekdays, 540, 1020, true)).result, Result::Done);
    ASSERT_TRUE(Blocked("Facebook"));
    const std::string hosts = ReadBytes(paths.hostsFile);

    std::optional<BlockLocks::Lock> refusal;
    EXPECT_EQ(Unblock("Facebook", &refusal).result, BlockOutcome::Result::Locked);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->network, "Facebook");
    // The end is told in the clock's local time, with the day of the week, as the front ends can
    // show it.
    EXPECT_EQ(refusal->untilText, "Mon 2026-12-14 17:00");
    EXPECT_TRUE(Blocked("Facebook"));
    // The same bytes as before: the refusal comes before the hosts file is rewritten, not after a
    // write that is then taken back.
    EXPECT_EQ(ReadBytes(paths.hostsFile), hosts);
    // Other networks are not held.
    EXPECT_EQ(Unblock("Twitter").result, BlockOutcome::Result::Written);

    // Nor can the entry go while it holds.
    const ScheduleOutcome removal = change.Remove(1);
    // The removal is refused with the same lock and end as the unblock. Otherwise deleting the
    // entry would be a way round its own lock.
    EXPECT_EQ(removal.result, Result::EntryLocked);
    ASSERT_TRUE(removal.lock);
    EXPECT_EQ(removal.lock->untilText, "Mon 2026-12-14 17:00");
    EXPECT_EQ(Stored().size(), 1u);

    // At its end the timer lifts it, and from then on the hand may change it again.
    EXPECT_EQ(RunAt(Berlin(14, 17, 0)).unblocked, std::vector<std::string>{"Facebook"});
    EXPECT_FALSE(Blocked("Facebook"));
    // The clock still stands at 17:00 sharp, which shows that the lock ends together with the
    // window and not a minute later.
    EXPECT_EQ(change.Remove(1).result, Result::Done);
}

TEST_F(Schedule, ALockedCustomNetworkCannotBeRemovedOrChanged) {
    const std::unique_ptr<NetworkModel> model = WithCustom("Forum", "forum.example");
    clock.Set(Berlin(14, 10, 0));
    ScheduleEntry timed;
    // Written in lower case on purpose; the entry is stored under the network's own spelling,
    // "Forum", as the check of the timetable further down shows.
    timed.networks = {"forum"};
    timed.until = Berlin(14, 12, 0);
    timed.locked = true;
    ASSERT_EQ(change.BlockUntil(timed).result, Result::Done);

    CustomNetworkChange custom(store, *model);
    custom.SetLocks(&locks);
    const CustomNetworkOutcome removed = custom.Remove("Forum");
    EXPECT_EQ(removed.result, CustomNetworkResult::Locked);
    ASSERT_TRUE(removed.lock);
    EXPECT_EQ(removed.lock->untilText, "Mon 2026-12-14 12:00");
    // A new website list would take forum.example out of the block before its end, so an update is
    // held by the lock just like a removal.
    EXPECT_EQ(custom.Update("Forum", "Forum", "other.example").result, CustomNetworkResult::Locked);
    EXPECT_EQ(Query(paths.settingsFile, "SELECT Name, Status, SiteList FROM CustomSites"),
              (Rows{{"Forum", "1", "forum.example"}}));
    // Here only the name would change. It is refused too, although the blocked site would stay the
    // same.
    EXPECT_EQ(custom.Update("Forum", "Board", "forum.example").result, CustomNetworkResult::Locked);
    EXPECT_EQ(Stored().at(0).networks, std::vector<std::string>{"Forum"}) << "a refusal leaves the timetable too";
    clock.Set(Berlin(14, 12, 0));
    // No run has happened since the clock reached 12:00, so the entry is still stored. The lock
    // goes by the time alone and does not wait for the timer to clear the entry away.
    EXPECT_EQ(custom.Update("Forum", "Forum", "other.example").result, CustomNetworkResult::Done);
}

// A custom network renamed after its entries were made keeps their promises under its new
// name: the timed block still ends and the weekly block still comes and goes.
TEST_F(Schedule, ARenamedNetworksBlocksStillComeAndEnd) {
    const std::unique_ptr<NetworkModel> model = WithCustom("Games", "games.example");
    clock.Set(Berlin(14, 8, 0));
    // At 8:00 the weekly window is not open yet. What blocks Games now is the timed entry below,
    // so the two entries can be told apart by when they end.
    ASSERT_EQ(change.Add(Entry({"games", "Facebook"}, kWeekdays, 540, 1020)).result, Result::Done);
    ScheduleEntry timed;
    timed.networks = {"Games"};
    timed.until = Berlin(14, 8, 30);
    ASSERT_EQ(change.BlockUntil(timed).result, Result::Done);
    ASSERT_EQ(One(paths.settingsFile, "SELECT Status FROM CustomSites"), "1");

    CustomNetworkChange custom(store, *model);
    custom.SetLocks(&locks);
    ASSERT_EQ(custom.Update("Games", "Gaming", "games.example").result, CustomNetworkResult::Done);
    // Both entries follow the rename, the one that wrote "games" in lower case as well. The names
    // of an entry are kept in one column with a line break between them, in the order they were
    // given.
    EXPECT_EQ(Query(paths.settingsFile, "SELECT Id, Networks FROM Schedule ORDER BY Id"),
              (Rows{{"1", "Gaming\nFacebook"}, {"2", "Gaming"}}));

    // Only the timed entry ends here. Had it kept the old name, this run would find no such
    // network and the block would stay for good.
    EXPECT_EQ(RunAt(Berlin(14, 8, 30)).unblocked, std::vector<std::string>{"Gaming"});
    EXPECT_EQ(One(paths.settingsFile, "SELECT Status FROM CustomSites"), "0");
    // The outcome does not follow the entry's own order, which has Gaming first.
    EXPECT_EQ(RunAt(Berlin(14, 9, 0)).blocked, (std::vector<std::string>{"Facebook", "Gaming"}));
    // The rename left the website list alone, so the same host is written under the new name.
    EXPECT_TRUE(InHosts("games.example"));
    EXPECT_EQ(RunAt(Berlin(14, 17, 0)).unblocked, (std::vector<std::string>{"Facebook", "Gaming"}));
    EXPECT_FALSE(InHosts("games.example"));

    // A removal takes it out of the entry; the entry goes on for the others.
    ASSERT_EQ(custom.Remove("gaming").result, CustomNetworkResult::Done);
    // Only entry 1 is left to change, since the run at 8:30 took out the timed one when it ended.
    EXPECT_EQ(Query(paths.settingsFile, "SELECT Id, Networks FROM Schedule"), (Rows{{"1", "Facebook"}}));
    EXPECT_EQ(RunAt(Berlin(15, 9, 0)).blocked, std::vector<std::string>{"Facebook"});
}

TEST_F(Schedule, ATimedBlockEndsByItselfAndGoesWithTheTimer) {
    clock.Set(Berlin(14, 15, 30));
    ScheduleEntry timed;
    timed.networks = {"Facebook"};
    timed.until = Berlin(14, 17, 30);
    const ScheduleOutcome blocked = change.BlockUntil(timed);
    ASSERT_EQ(blocked.result, Result::Done);
    EXPECT_TRUE(Blocked("Facebook"));
    // NothingDue until the last second: the end set at 17:30 must not be rounded down to the
    // minute before.
    EXPECT_EQ(RunAt(Berlin(14, 17, 29, 59)).result, Result::NothingDue);
    const ScheduleOutcome end = RunAt(Berlin(14, 17, 30, 20));
    EXPECT_EQ(end.unblocked, std::vector<std::string>{"Facebook"});
    EXPECT_FALSE(Blocked("Facebook"));
    // A timed entry has no further edge once it is over, so the run deletes it. That leaves the
    // timetable empty, and an empty timetable switches the timer off.
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(end.timer, TimerState::Disabled);
    EXPECT_EQ(runner.RunLines(), (std::vector<std::string>{"systemctl --quiet enable --now hushline-schedule.timer",
                                                           "systemctl --quiet disable --now hushline-schedule.timer"}));
}

// Timed blocks that end together go in one transaction: one flush of settings.db, not one
// for each; the run that ends them stores their removal and its checked time together.
TEST_F(Schedule, TimedBlocksThatEndTogetherGoInOneTransaction) {
    clock.Set(Berlin(14, 15, 30));
    for (const char* name : {"Facebook", "Twitter", "Reddit"}) {
        ScheduleEntry timed;
        timed.networks = {name};
        timed.until = Berlin(14, 17, 30);
        ASSERT_EQ(change.BlockUntil(timed).result, Result::Done);
    }
    ASSERT_EQ(Stored().size(), 3u);
    std::vector<int> ids;
    for (const ScheduleEntry& entry : Stored()) ids.push_back(entry.id);
    {
        // In a block of its own, so that its count covers this run alone and is over before the
        // entries below are made.
        SqliteSyncCounter sqlite;
        const ScheduleOutcome end = RunAt(Berlin(14, 17, 30, 20));
        // Twitter was added before Reddit, yet comes after it here: the outcome does not keep the
        // order in which the entries were made.
        EXPECT_EQ(end.unblocked, (std::vector<std::string>{"Facebook", "Reddit", "Twitter"}));
        EXPECT_EQ(sqlite.DatabaseSyncs(), 2) << "the statuses, then the removals with the checked time";
        EXPECT_TRUE(Stored().empty());
    }
    // Removed by hand, they go together as well.
    for (const char* name : {"Facebook", "Twitter"}) {
        ScheduleEntry timed;
        timed.networks = {name};
        timed.until = Berlin(14, 19, 30);
        ASSERT_EQ(change.BlockUntil(timed).result, Result::Done);
    }
    ids.clear();
    for (const ScheduleEntry& entry : Stored()) ids.push_back(entry.id);
    SqliteSyncCounter sqlite;
    // Called on the table itself and not through the change, so that no status, timer or checked
    // time adds a flush of its own. Three separate removals would show as that many flushes.
    ASSERT_EQ(table.RemoveScheduleEntries(ids), StoreOutcome::Saved);
    EXPECT_EQ(sqlite.DatabaseSyncs(), 1);
    EXPECT_TRUE(Stored().empty());
}

TEST_F(Schedule, RemovingTheLastEntrySwitchesTheTimerOffAndChangesNoStatus) {
    clock.Set(Berlin(14, 10, 0));
    ASSERT_EQ(change.Add(Entry({"Facebook"}, kWeekdays, 540, 1020)).result, Result::Done);
    ASSERT_EQ(change.Add(Entry({"Twitter"}, kWeekdays, 540, 1020)).result, Result::Done);
    // The ids handed out so far are 1 and 2. An unknown id is an answer of its own, apart from a
    // failure, and leaves both entries in place.
    EXPECT_EQ(change.Remove(7).result, Result::UnknownEntry);
    const ScheduleOutcome first = change.Remove(1);
    EXPECT_EQ(first.result, Result::Done);
    // Twitter's entry still needs the timer, so systemctl is not called until the last one goes.
    EXPECT_EQ(first.timer, TimerState::Untouched);
    const ScheduleOutcome last = change.Remove(2);
    EXPECT_EQ(last.timer, TimerState::Disabled);
    EXPECT_EQ(runner.RunLines().back(), "systemctl --quiet disable --now hushline-schedule.timer");
    // Taking an entry out stops what it would do later but does not lift what it has already
    // blocked, even in the middle of its window.
    EXPECT_TRUE(Blocked("Facebook"));
    EXPECT_TRUE(Blocked("Twitter"));
}

TEST_F(Schedule, NothingDueOnlyReadsAndTakesNoLock) {
    ASSERT_EQ(change.Add(Entry({"Facebook"}, kWeekdays, 540, 1020)).result, Result::Done);
    const std::string settings = ReadBytes(paths.settingsFile);
    // The inode number tells whether the file was replaced by a new one, and the change time
    // whether the old one was written to or had its attributes altered. Equal bytes alone would
    // not show either.
    struct stat before {};
    ASSERT_EQ(::stat(paths.hostsFile.c_str(), &before), 0);
    // Another change holds the lock the whole time.
    SettingsStore other(paths.settingsFile, FileSystem::Default());
    // Stays held until the test ends, for the idle run and for the one that has work to do.
    const std::unique_ptr<FileLock> held = other.LockChanges();
    ASSERT_TRUE(held && held->Held());
    EXPECT_EQ(RunAt(Berlin(14, 8, 30)).result, Result::NothingDue);
    // An idle run does not even store the time at which it checked; the whole database file keeps
    // its bytes.
    EXPECT_EQ(ReadBytes(paths.settingsFile), settings);
    struct stat after {};
    ASSERT_EQ(::stat(paths.hostsFile.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
    // When something is due, it waits for the lock like every change.
    const ScheduleOutcome waited = RunAt(Berlin(14, 9, 0));
    EXPECT_EQ(waited.result, Result::Failed);
    // A lock that stays taken ends in Busy after the wait, with nothing applied. As the checked
    // time was not stored either, the 9:00 edge is still ahead for the next run.
    EXPECT_EQ(waited.failure, ChangeFailure::Busy());
    EXPECT_FALSE(Blocked("Facebook"));
}

TEST_F(Schedule, AClockSetBackWaitsForTheEdgesAheadAndOneSetForwardCatchesUp) {
    ASSERT_EQ(change.Add(Entry({"Facebook"}, kWeekdays, 540, 1020)).result, Result::Done);
    ASSERT_EQ(RunAt(Berlin(14, 10, 0)).blocked, std::vector<std::string>{"Facebook"});
    // Back to 8: nothing is replayed, and the 9 o'clock start comes again as the clock
    // reaches it (it changes nothing), then the end at 17.
    EXPECT_EQ(RunAt(Berlin(14, 8, 0)).result, Result::NothingDue);
    // Going back to 8:00 puts the clock outside the window, yet the block stays: only an edge that
    // is reached lifts it, not the mere fact of being outside.
    EXPECT_TRUE(Blocked("Facebook"));
    EXPECT_EQ(RunAt(Berlin(14, 9, 0)).result, Result::Done);
    EXPECT_EQ(RunAt(Berlin(14, 17, 0)).unblocked, std::vector<std::string>{"Facebook"});
    // Forward over a start and an end: the last of them counts.
    EXPECT_EQ(RunAt(Berlin(15, 18, 0)).result, Result::Done);
    // From Monday 17:00 to Tuesday 18:00 the clock passes a start at 9:00 and an end at 17:00. The
    // end is the later one, so the network stays unblocked.
    EXPECT_FALSE(Blocked("Facebook"));
    EXPECT_EQ(RunAt(Berlin(16, 12, 0)).blocked, std::vector<std::string>{"Facebook"});
}

TEST_F(Schedule, ALockThatCouldNeverEndIsNotStored) {
    // From 0 to 1440 is the whole day, and on all seven days each window begins the moment the one
    // before it ends. A lock on that would never let go.
    const ScheduleOutcome outcome = change.Add(Entry({"Facebook"}, 0x7F, 0, 1440, true));
    EXPECT_EQ(outcome.result, Result::NeverEnds);
    ASSERT_TRUE(outcome.lock);
    EXPECT_EQ(outcome.lock->network, "Facebook");
    EXPECT_TRUE(Stored().empty());
    // The window would be open at this moment, so the check has to come before the blocking as
    // well as before the storing.
    EXPECT_FALSE(Blocked("Facebook"));
    // Two halves of the day make the same week without a break.
    ASSERT_EQ(change.Add(Entry({"Facebook"}, 0x7F, 0, 720, true)).result, Result::Done);
    // Taken alone, 12:00 to 24:00 ends each day. Only together with the stored 0:00 to 12:00 for
    // the same network does no free minute remain, so the check has to look at the stored entries
    // too.
    EXPECT_EQ(change.Add(Entry({"Facebook"}, 0x7F, 720, 1440, true)).result, Result::NeverEnds);
    // The same hours are fine for Twitter, which no other entry holds in the morning.
    EXPECT_EQ(change.Add(Entry({"Twitter"}, 0x7F, 720, 1440, true)).result, Result::Done);
}

TEST_F(Schedule, UnknownNetworksStoreNothing) {
    // One known name among two unknown ones. The entry is refused as a whole, and the outcome
    // lists all the unknown names in the order given, not just the first.
    const ScheduleOutcome outcome = change.Add(Entry({"Facebook", "Myspace2", "nope"}, kWeekdays, 540, 1020));
    EXPECT_EQ(outcome.result, Result::UnknownNetwork);
    EXPECT_EQ(outcome.unknown, (std::vector<std::string>{"Myspace2", "nope"}));
    EXPECT_TRUE(Stored().empty());
    EXPECT_TRUE(runner.ran.empty());
}

TEST_F(Schedule, WithoutSystemdNoUnitIsSwitched) {
    std::filesystem::remove(dir.File("systemd"));
    const ScheduleOutcome outcome = change.Add(Entry({"Facebook"}, kWeekdays, 540, 1020));
    // The missing timer does not make the change fail: the entry is stored, and the outcome only
    // says that there is no systemd to start the runs.
    EXPECT_EQ(outcome.result, Result::Done);
    EXPECT_EQ(outcome.timer, TimerState::NoSystemd);
    EXPECT_TRUE(runner.ran.empty());
    // Without any units the answer is Untouched and not NoSystemd: nobody asked for a switch, so
    // there is nothing to report about one.
    ScheduleChange unmanaged(store, table, rewrite, clock, nullptr);
    EXPECT_EQ(unmanaged.Add(Entry({"Twitter"}, kWeekdays, 540, 1020)).timer, TimerState::Untouched);
}

TEST_F(Schedule, ASwitchThatFailsIsSaidButTheEntryStays) {
    // The exit status for the next systemctl call; anything other than 0 counts as a failed
    // switch.
    runner.statuses = {1};
    const ScheduleOutcome outcome = change.Add(Entry({"Facebook"}, kWeekdays, 540, 1020));
    EXPECT_EQ(outcome.result, Result::Done);
    EXPECT_EQ(outcome.timer, TimerState::EnableFailed);
    EXPECT_EQ(Stored().size(), 1u);
}

TEST_F(Schedule, TheTimetableKeepsATableOfItsOwnAndTheOldTablesAsTheyWere) {
    std::vector<ScheduleEntry> entries;
    // A settings.db as every earlier version made it holds no timetable.
    ASSERT_TRUE(table.LoadSchedule(entries));
    EXPECT_TRUE(entries.empty());
    // Taken after the load above and not before it. If reading alone created the Schedule table,
    // it would be in this snapshot and the comparison below, which leaves it out, would fail.
    const Rows tables = Query(paths.settingsFile, "SELECT name, sql FROM sqlite_master ORDER BY name");
    const Rows settings = Query(paths.settingsFile, "SELECT * FROM Settings");
    const Rows custom = Query(paths.settingsFile, "SELECT * FROM CustomSites");

    ScheduleEntry weird = Entry({"Facebook"}, kWeekdays, 540, 1020);
    ASSERT_EQ(change.Add(weird).result, Result::Done);
    ScheduleEntry all = Entry({}, 0x41, 1320, 360, true);
    // Set by hand, because the fixture's Entry does not turn an empty list of networks into "every
    // network".
    all.allNetworks = true;
    ASSERT_EQ(change.Add(all).result, Result::Done);

    EXPECT_EQ(Query(paths.settingsFile, "SELECT name, sql FROM sqlite_master WHERE name != 'Schedule' ORDER BY name"),
              tables);
    EXPECT_EQ(One(paths.settingsFile, "SELECT type FROM sqlite_master WHERE name='Schedule'"), "table");
    // The statuses can stay equal only because both windows are closed on this Monday at 8:00: the
    // first opens at 9:00, the other runs from 22:00 to 6:00.
    EXPECT_EQ(Query(paths.settingsFile, "SELECT * FROM Settings"), settings);
    EXPECT_EQ(Query(paths.settingsFile, "SELECT * FROM CustomSites"), custom);

    entries = Stored();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].networks, std::vector<std::string>{"Facebook"});
    EXPECT_EQ(entries[0].days, kWeekdays);
    EXPECT_EQ(entries[0].startMinute, 540);
    EXPECT_EQ(entries[0].endMinute, 1020);
    EXPECT_FALSE(entries[0].until);
    EXPECT_FALSE(entries[0].locked);
    EXPECT_EQ(entries[0].created, clock.Now());
    EXPECT_TRUE(entries[1].allNetworks);
    EXPECT_TRUE(entries[1].networks.empty());
    EXPECT_TRUE(entries[1].locked);
}

TEST(ScheduleTableNames, NamesWithLineBreaksAndBackslashesComeBackAsTheyWere) {
    // Names are joined with line breaks, so a break or a backslash within a name has to be
    // escaped. "Back\\slash\\n" holds a real backslash followed by the letter n, which must not
    // come back as a line break.
    const std::vector<std::string> names = {"Plain", "Two\nlines", "Back\\slash\\n", "\\", "", "Last"};
    EXPECT_EQ(ScheduleTable::SplitNames(ScheduleTable::JoinNames(names)), names);
    EXPECT_TRUE(ScheduleTable::SplitNames("").empty());
}

// The guard's service, on the real files.
class Guard : public Schedule {};

TEST_F(Guard, PutsBackASectionSomethingElseRemoved) {
    clock.Set(Berlin(14, 10, 0));
    ASSERT_EQ(change.Add(Entry({"Facebook"}, kWeekdays, 540, 1020)).result, Result::Done);
    const std::string blocked = ReadBytes(paths.hostsFile);
    // cloud-init writes the file anew.
    WriteBytes(paths.hostsFile, kUserLines);
    const HostsGuard::RunOutcome outcome = HostsGuard::Run(FileSystem::Default(), store, rewrite, paths.hostsFile);
    // settings.db still says that Facebook is blocked, and the guard takes that as the truth and
    // the hosts file as what has to follow.
    EXPECT_EQ(outcome.result, HostsGuard::RunOutcome::Result::Repaired);
    EXPECT_TRUE(outcome.check.sectionMissing);
    // Equal to the file from before the loss, byte for byte: the user's lines are kept and the
    // section is put back in the same form.
    EXPECT_EQ(ReadBytes(paths.hostsFile), blocked);
}

TEST_F(Guard, WritesNothingWhereTheSectionAgrees) {
    clock.Set(Berlin(14, 10, 0));
    ASSERT_EQ(change.Add(Entry({"Facebook"}, kWeekdays, 540, 1020)).result, Result::Done);
    struct stat before {};
    ASSERT_EQ(::stat(paths.hostsFile.c_str(), &before), 0);
    const std::string bytes = ReadBytes(paths.hostsFile);
    const HostsGuard::RunOutcome outcome = HostsGuard::Run(FileSystem::Default(), store, rewrite, paths.hostsFile);
    EXPECT_EQ(outcome.result, HostsGuard::RunOutcome::Result::Agreed);
    struct stat after {};
    ASSERT_EQ(::stat(paths.hostsFile.c_str(), &after), 0);
    // Inode and modification time show that the file was neither replaced nor written again with
    // equal content. A guard that is started by changes to this file would otherwise set itself
    // off with each of its own writes.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(ReadBytes(paths.hostsFile), bytes);
}

TEST_F(Guard, NeverLiftsBlocksWhenSettingsCannotBeRead) {
    clock.Set(Berlin(14, 10, 0));
    ASSERT_EQ(change.Add(Entry({"Facebook"}, kWeekdays, 540, 1020)).result, Result::Done);
    const std::string bytes = ReadBytes(paths.hostsFile);
    // With the file gone there are no statuses to read. Taking that for "nothing is blocked" would
    // empty the section, so the guard has to fail and leave the hosts file alone.
    std::filesystem::remove(paths.settingsFile);
    const HostsGuard::RunOutcome outcome = HostsGuard::Run(FileSystem::Default(), store, rewrite, paths.hostsFile);
    EXPECT_EQ(outcome.result, HostsGuard::RunOutcome::Result::Failed);
    EXPECT_EQ(outcome.failure.kind, ChangeFailure::Kind::StoreFailed);
    EXPECT_EQ(ReadBytes(paths.hostsFile), bytes);
}

TEST_F(Guard, IsSwitchedWithItsPathUnitAndItsService) {
    HostsGuard guard(units);
    // One exit status for each call below, in order: On, IsOn, Off, IsOn. The last one, 1, is how
    // systemctl is-enabled answers for a unit that is switched off, so it means "no" here and not
    // an error.
    runner.statuses = {0, 0, 0, 1};
    EXPECT_EQ(guard.On(), HostsGuard::Switch::Done);
    EXPECT_TRUE(guard.IsOn());
    EXPECT_EQ(guard.Off(), HostsGuard::Switch::Done);
    EXPECT_FALSE(guard.IsOn());
    EXPECT_EQ(runner.RunLines(),
              (std::vector<std::string>{"systemctl --quiet enable --now hushline-guard.path hushline-guard.service",
                                        "systemctl --quiet is-enabled hushline-guard.path",
                                        "systemctl --quiet disable --now hushline-guard.path hushline-guard.service",
                                        "systemctl --quiet is-enabled hushline-guard.path"}));
    std::filesystem::remove(dir.File("systemd"));
    EXPECT_EQ(guard.On(), HostsGuard::Switch::NoSystemd);
    EXPECT_FALSE(guard.IsOn());
    // Still the four calls from before: without systemd both On and IsOn answer without running
    // systemctl.
    EXPECT_EQ(runner.ran.size(), 4u);
}

}  // namespace
}  // namespace hushline::test

// SPDX-License-Identifier: GPL-3.0-or-later
// What a change asks of the system's network, through the front door, with a network of
// the test's own that records every call (the real one is tried in private network
// namespaces by the platform's and the command line's tests).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/changes/BlockChange.h"
#include "engine/hosts/HostsSection.h"
#include "engine/hosts/HostsSectionRemoval.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/FileSystem.h"
#include "platform/SystemNetwork.h"
#include "tests/support/FakeNetworkStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingNetwork.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

using namespace std::chrono_literals;

using test::RecordingNetwork;

// Runs block changes, schedule runs, section removals and resolver checks through Actions, and
// compares the calls that reach a recording network with exact expected text. The fixture supplies
// a temporary hosts file, a model with one custom network, a fake store and canned lookup answers.
// A typical test turns the model into rows, marks one network's rows with a status, hands rows and
// model to Apply, then reads the recorded calls. The store is shared with every Actions, so a test
// can lock it, make its options unreadable or flip an option after building one.
class ConnectionCloserTest : public ::testing::Test {
protected:
    ConnectionCloserTest() : network(dir.File("hosts")) {
        test::WriteBytes(dir.File("hosts"), "127.0.0.1 localhost\n");
        paths.hostsFile = dir.File("hosts");
        paths.tempDir = dir.Path() + "/";
        paths.settingsFile = dir.File("settings.db");
        model->InitCatalogue();
        model->AddCustom("Forum", "forum.example,cdn.example", 0);
        actions.SetSystemNetwork(&network);
        network.answers = {{"forum.example", "192.0.2.10"},   {"forum.example", "2001:db8::10"},
                           {"cdn.example", "192.0.2.10"},     {"cdn.example", "127.0.0.1"},
                           {"www.forum.example", "0.0.0.0"},  {"facebook.com", "192.0.2.30"},
                           {"www.facebook.com", "192.0.2.31"}};
    }

    // The model's rows with the network `name` marked `status`.
    std::vector<NetworkRow> Marked(const char* name, const char* status) {
        MemoryNetworkRows list;
        RefreshStatusList(list, *model);
        std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
        // Marking touches only the rows. Nothing is blocked until they are passed to Apply
        // together with the model.
        BlockChange::Mark(rows, BlockChange::RowsNamed(rows, name), status);
        return rows;
    }

    // Declared before network because members are built in this order and network's initializer
    // needs a path from dir.
    test::TempDir dir;
    SystemPaths paths;
    test::FakeNetworkStore store;
    std::unique_ptr<NetworkModel> model = std::make_unique<NetworkModel>();
    RecordingNetwork network;
    // Built before the constructor body fills paths, so this one gets empty paths. Tests that
    // write the hosts file therefore build their own Actions from paths; this one serves the
    // option switch and the resolver check.
    Actions actions{FileSystem::Default(), store, SystemPaths{}};
};

TEST_F(ConnectionCloserTest, ABlockWritesTheFileThenFencesAndClosesTheNewHostsSiteAddresses) {
    Actions real(FileSystem::Default(), store, paths);
    real.SetSystemNetwork(&network);
    MemoryNetworkRows list;
    RefreshStatusList(list, *model);
    std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
    BlockChange::Mark(rows, BlockChange::RowsNamed(rows, "Forum"), kStatusBlocked);
    ASSERT_EQ(real.Apply(rows, *model).result, BlockOutcome::Result::Written);

    // The comparison is ordered and complete, so an extra call, a missing one or a changed
    // sequence fails the test.
    EXPECT_EQ(network.calls, (std::vector<std::string>{
                                 "look up forum.example,cdn.example,www.forum.example within 500 ms",
                                 // Each address once; this machine's own and 0.0.0.0 are never cut off.
                                 "close 192.0.2.10 2001:db8::10",
                                 "fence 192.0.2.10 2001:db8::10 for 90 s",
                                 "flush caches",
                             }));
    // The hosts file was written before anything was asked.
    EXPECT_NE(network.hostsWhenAsked.find("0.0.0.0 forum.example"), std::string::npos) << network.hostsWhenAsked;
    // One Apply costs exactly one save in the store.
    EXPECT_EQ(store.saves, 1);
}

TEST_F(ConnectionCloserTest, OnlyWhatTheChangeBlocksAnewIsLookedUpAndUnblockingLiftsItsAddresses) {
    Actions real(FileSystem::Default(), store, paths);
    real.SetSystemNetwork(&network);
    // Rows are rebuilt from the model on every call, so a network blocked by an earlier call
    // appears as blocked without being marked again. That is what lets the second call stand for a
    // change to Facebook alone.
    const auto apply = [&](const char* name, const char* status) {
        MemoryNetworkRows list;
        RefreshStatusList(list, *model);
        std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
        BlockChange::Mark(rows, BlockChange::RowsNamed(rows, name), status);
        return real.Apply(rows, *model).result;
    };
    ASSERT_EQ(apply("Forum", kStatusBlocked), BlockOutcome::Result::Written);
    // Cleared so that calls[0] below is the first call of the next Apply.
    network.calls.clear();
    // Forum stays blocked: only Facebook's names are new.
    ASSERT_EQ(apply("Facebook", kStatusBlocked), BlockOutcome::Result::Written);
    // Stops the test here if nothing was recorded, since indexing an empty vector is undefined.
    ASSERT_FALSE(network.calls.empty());
    // rfind with position 0 matches only at the start, so this is a prefix test. The closing comma
    // demands that more names follow these two.
    EXPECT_EQ(network.calls[0].rfind("look up www.facebook.com,facebook.com,", 0), 0u) << network.calls[0];
    EXPECT_EQ(network.calls[0].find("forum"), std::string::npos) << network.calls[0];
    network.calls.clear();
    ASSERT_EQ(apply("Forum", kStatusNotBlocked), BlockOutcome::Result::Written);
    // Unblocking looks the names up again to learn which addresses to lift, and filters them as
    // blocking does. Nothing is closed, and the fence as a whole is not removed because only
    // Forum's addresses are lifted.
    EXPECT_EQ(network.calls, (std::vector<std::string>{
                                 "look up forum.example,cdn.example,www.forum.example within 500 ms",
                                 "lift 192.0.2.10 2001:db8::10",
                                 "flush caches",
                             }));
}

TEST_F(ConnectionCloserTest, UnblockingWhileNothingIsFencedAsksNothing) {
    Actions real(FileSystem::Default(), store, paths);
    real.SetSystemNetwork(&network);
    // Set after real was built, yet the change must heed it.
    store.options.values[Option::CloseConnections] = false;
    MemoryNetworkRows list;
    RefreshStatusList(list, *model);
    std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
    BlockChange::Mark(rows, BlockChange::RowsNamed(rows, "Forum"), kStatusBlocked);
    ASSERT_EQ(real.Apply(rows, *model).result, BlockOutcome::Result::Written);
    // The same rows are reused, so this mark replaces the blocked status set above. Each of the
    // two Apply calls accounts for one cache flush.
    BlockChange::Mark(rows, BlockChange::RowsNamed(rows, "Forum"), kStatusNotBlocked);
    ASSERT_EQ(real.Apply(rows, *model).result, BlockOutcome::Result::Written);
    // Switched off: no lookup, no close, no fence; the caches are emptied all the same.
    EXPECT_EQ(network.calls, (std::vector<std::string>{"flush caches", "flush caches"}));
}

TEST_F(ConnectionCloserTest, ASettingsFileThatCannotBeReadKeepsTheDefaultOn) {
    Actions real(FileSystem::Default(), store, paths);
    real.SetSystemNetwork(&network);
    store.options.readable = false;
    MemoryNetworkRows list;
    RefreshStatusList(list, *model);
    std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
    BlockChange::Mark(rows, BlockChange::RowsNamed(rows, "Forum"), kStatusBlocked);
    ASSERT_EQ(real.Apply(rows, *model).result, BlockOutcome::Result::Written);
    ASSERT_GE(network.calls.size(), 3u);
    // Index 2 follows the lookup and the close. Unreadable options thus act as switched on here,
    // although ConnectionClosingIsOn reports no value in that state.
    EXPECT_EQ(network.calls[2], "fence 192.0.2.10 2001:db8::10 for 90 s");
}

TEST_F(ConnectionCloserTest, AChangeThatFailsAsksNothing) {
    Actions real(FileSystem::Default(), store, paths);
    real.SetSystemNetwork(&network);
    store.locked = true;
    MemoryNetworkRows list;
    RefreshStatusList(list, *model);
    std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
    BlockChange::Mark(rows, BlockChange::RowsNamed(rows, "Forum"), kStatusBlocked);
    // A locked store makes the whole outcome a Busy failure, and not even the caches are flushed.
    EXPECT_EQ(real.Apply(rows, *model), FailedOutcome<BlockOutcome>(ChangeFailure::Busy()));
    EXPECT_TRUE(network.calls.empty());
}

TEST_F(ConnectionCloserTest, WithoutTheSystemsNetworkAChangeReachesOnlyTheHostsFile) {
    Actions own(FileSystem::Default(), store, paths);
    MemoryNetworkRows list;
    RefreshStatusList(list, *model);
    std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
    BlockChange::Mark(rows, BlockChange::RowsNamed(rows, "Forum"), kStatusBlocked);
    EXPECT_EQ(own.Apply(rows, *model).result, BlockOutcome::Result::Written);
    EXPECT_TRUE(network.calls.empty());
    // Without a network the check says it did not ask, which keeps an empty list of strays from
    // passing for a good result.
    EXPECT_FALSE(own.CheckResolver(*model).asked);
}

TEST_F(ConnectionCloserTest, TheSwitchIsStoredAndSwitchingOffLetsTheFencedAddressesThroughAtOnce) {
    EXPECT_EQ(actions.ConnectionClosingIsOn(), std::optional<bool>(true));
    EXPECT_EQ(actions.SwitchConnectionClosing(false), ChangeFailure());
    EXPECT_EQ(actions.ConnectionClosingIsOn(), std::optional<bool>(false));
    // Switching off removes the whole fence with one call, with no lookup and no list of
    // addresses.
    EXPECT_EQ(network.calls, std::vector<std::string>{"remove fence"});
    EXPECT_EQ(actions.SwitchConnectionClosing(true), ChangeFailure());
    EXPECT_EQ(actions.ConnectionClosingIsOn(), std::optional<bool>(true));
    // Still the single entry from before: switching on records no call of its own.
    EXPECT_EQ(network.calls, std::vector<std::string>{"remove fence"});

    store.locked = true;
    EXPECT_EQ(actions.SwitchConnectionClosing(false), ChangeFailure::Busy());
    // The refused switch must leave the stored value as it was.
    EXPECT_EQ(actions.ConnectionClosingIsOn(), std::optional<bool>(true));
    store.locked = false;
    store.options.readable = false;
    // Unreadable options give no value rather than a guess of on or off.
    EXPECT_EQ(actions.ConnectionClosingIsOn(), std::nullopt);
}

// Where a fence's rules stay until they are taken away (Windows Firewall), what ends them
// in time is every change, every run of the timetable, and the uninstall's removal of the
// section, which takes the whole fence away.
TEST_F(ConnectionCloserTest, ChangesAndTimetableRunsTakeEndedFencesAwayAndTheSectionsRemovalTheWholeFence) {
    Actions real(FileSystem::Default(), store, paths);
    real.SetSystemNetwork(&network);
    store.options.values[Option::CloseConnections] = false;
    std::vector<NetworkRow> rows = Marked("Forum", kStatusBlocked);
    ASSERT_EQ(real.Apply(rows, *model).result, BlockOutcome::Result::Written);
    // Switched off too: a fence made before may still have rules left to end.
    EXPECT_EQ(network.endedFenceRemovals, 1);

    real.RunSchedule();
    // Ended fences are counted apart from calls, which is why the exact call lists in the other
    // tests do not mention them. Apply made it 1, the timetable run makes it 2.
    EXPECT_EQ(network.endedFenceRemovals, 2);

    // A removal that is refused keeps the blocks and their fence; one that is not, be there
    // a section or not, leaves nothing.
    using Removal = HostsSectionRemoval;
    // Drops the cache flush recorded by Apply, so that only the removals' calls are compared.
    network.calls.clear();
    store.locked = true;
    EXPECT_EQ(real.RemoveSection(Removal::Locks::Overridden).failure, ChangeFailure::Busy());
    EXPECT_TRUE(network.calls.empty());
    store.locked = false;
    EXPECT_EQ(real.RemoveSection(Removal::Locks::Overridden).result, Removal::Result::Removed);
    EXPECT_EQ(network.calls, std::vector<std::string>{"remove fence"});
    // The section went with the removal before, so there is nothing left to take out, yet the
    // fence is removed a second time.
    EXPECT_EQ(real.RemoveSection(Removal::Locks::Heeded).result, Removal::Result::NothingToRemove);
    EXPECT_EQ(network.calls, (std::vector<std::string>{"remove fence", "remove fence"}));

    // Without the system's network (a hosts file of the user's own) neither is asked.
    Actions own(FileSystem::Default(), store, paths);
    own.RunSchedule();
    own.RemoveSection(Removal::Locks::Overridden);
    // Both totals stand where real left them, so neither the run nor the removal by own reached
    // the network.
    EXPECT_EQ(network.endedFenceRemovals, 2);
    EXPECT_EQ(network.calls.size(), 2u);
}

TEST_F(ConnectionCloserTest, TheResolverCheckNamesEveryBlockedHostNotAnsweredWithTheHostsFilesAddresses) {
    model->AddCustom("Odd", "stray.example,nothing.example,unanswered.example,fine.example", 1);
    network.systemAnswers = {{"stray.example", "0.0.0.0"}, {"stray.example", "192.0.2.40"}};
    // No Apply comes first: the check takes its hosts from the model it is given.
    const Actions::ResolverCheckResult result = actions.CheckResolver(*model);
    ASSERT_TRUE(result.asked);
    std::vector<std::string> shown;
    for (const ResolverCheck::Stray& stray : result.strays)
        shown.push_back(stray.host + (stray.answered ? "" : " (no answer)") + " " +
                        RecordingNetwork::Shown(stray.addresses));
    // An answer with no addresses and no answer at all are both strays but are told apart by
    // answered. The trailing spaces come from joining an empty address list, and fine.example must
    // be absent.
    EXPECT_EQ(shown, (std::vector<std::string>{"stray.example 0.0.0.0 192.0.2.40", "nothing.example ",
                                               "unanswered.example (no answer) "}));
}

}  // namespace
}  // namespace hushline

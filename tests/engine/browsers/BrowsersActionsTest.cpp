// SPDX-License-Identifier: GPL-3.0-or-later
// The browsers option through the front door on a real settings.db, with the policy
// folders under the test's own folder: every kind of change that writes the hosts file
// carries the policies along while the option is on, and none while it is off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/hosts/HostsSection.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/MessageTexts.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRows.h"
#include "engine/OutcomeMessages.h"
#include "engine/schedule/ScheduleEntry.h"
#include "engine/networks/StatusRefresh.h"
#include "engine/browsers/PolicyFiles.h"
#include "engine/browsers/SystemBrowserPolicies.h"
#include "platform/FileSystem.h"
#include "store/SettingsStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

using Result = BrowserPolicyChange::Outcome::Result;

class BrowsersActions : public ::testing::Test {
protected:
    BrowsersActions() {
        test::WriteBytes(paths.hostsFile, "127.0.0.1 localhost\n");
        actions.SetBrowserPolicies(policies);
        EXPECT_EQ(actions.Load(*model), LoadOutcome::Created);
    }
    BlockOutcome::Result Mark(const char* name, const char* status) {
        MemoryNetworkRows list;
        RefreshStatusList(list, *model);
        std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
        BlockChange::Mark(rows, BlockChange::RowsNamed(rows, name), status);
        return actions.Apply(rows, *model).result;
    }
    std::string Chromium() const { return test::ReadBytes(locations.chromiumFolders[0] + "/hushline.json"); }
    std::string Firefox() const { return test::ReadBytes(locations.firefoxFile); }

    test::TempDir dir;
    SystemPaths paths = dir.Paths();
    PolicyFiles::Locations locations = PolicyFiles::Locations::Under(dir.File("root"));
    PolicyFiles policies{FileSystem::Default(), locations, SystemBrowserPolicies::StatePath(paths)};
    SettingsStore store{paths.settingsFile, FileSystem::Default()};
    Actions actions{FileSystem::Default(), store, paths};
    std::unique_ptr<NetworkModel> model = std::make_unique<NetworkModel>();
};

TEST_F(BrowsersActions, EveryRewriteCarriesThePoliciesWhileTheOptionIsOn) {
    ASSERT_EQ(Mark("Reddit", kStatusBlocked), BlockOutcome::Result::Written);
    EXPECT_FALSE(FileSystem::Default().Attributes(dir.File("root")).valid) << "off: nothing is written";

    // On writes what is blocked now, as stored.
    const BrowserPolicyChange::Outcome on = actions.BrowsersOn();
    EXPECT_EQ(on.result, Result::Done);
    EXPECT_TRUE(on.places.Complete());
    EXPECT_NE(Chromium().find("\"reddit.com\""), std::string::npos);
    EXPECT_NE(Firefox().find("\"*://*.reddit.com/*\""), std::string::npos);
    EXPECT_TRUE(actions.BrowsersStatus().disagreeing.empty());

    // A block, an unblock.
    ASSERT_EQ(Mark("VK", kStatusBlocked), BlockOutcome::Result::Written);
    EXPECT_NE(Chromium().find("\"vk.com\""), std::string::npos);
    ASSERT_EQ(Mark("Reddit", kStatusNotBlocked), BlockOutcome::Result::Written);
    EXPECT_EQ(Chromium().find("reddit"), std::string::npos);
    EXPECT_EQ(Firefox().find("reddit"), std::string::npos);

    // A custom network's new list, rewritten without storing the statuses.
    ASSERT_EQ(actions.AddCustom(*model, "Forum", "forum.example").result, CustomNetworkResult::Done);
    ASSERT_EQ(Mark("Forum", kStatusBlocked), BlockOutcome::Result::Written);
    const Actions::CustomChange relisted = actions.UpdateCustomAndApply(*model, "Forum", "Forum", "board.example");
    ASSERT_EQ(relisted.rewrite, BlockOutcome{});
    EXPECT_EQ(Chromium().find("forum.example"), std::string::npos);
    EXPECT_NE(Chromium().find("\"board.example\""), std::string::npos);

    // The guard's repair after another program dropped the section, and a policy file
    // someone else changed meanwhile.
    test::WriteBytes(paths.hostsFile, "127.0.0.1 localhost\n");
    test::WriteBytes(locations.chromiumFolders[2] + "/hushline.json", "{}\n");
    const std::vector<std::string> disagreeing = actions.BrowsersStatus().disagreeing;
    EXPECT_EQ(disagreeing, std::vector<std::string>{locations.chromiumFolders[2] + "/hushline.json"});
    EXPECT_EQ(actions.RunGuard().result, HostsGuard::RunOutcome::Result::Repaired);
    EXPECT_NE(test::ReadBytes(locations.chromiumFolders[2] + "/hushline.json").find("\"vk.com\""), std::string::npos);
    EXPECT_TRUE(actions.BrowsersStatus().disagreeing.empty());

    // Off takes it all out and is stored: the next change writes nothing.
    const BrowserPolicyChange::Outcome off = actions.BrowsersOff();
    EXPECT_EQ(off.result, Result::Done);
    EXPECT_FALSE(FileSystem::Default().Attributes(dir.File("root")).valid);
    ASSERT_EQ(Mark("Reddit", kStatusBlocked), BlockOutcome::Result::Written);
    EXPECT_FALSE(FileSystem::Default().Attributes(dir.File("root")).valid);
    const BrowserPolicyChange::State state = actions.BrowsersStatus();
    EXPECT_TRUE(state.managed);
    EXPECT_FALSE(state.on);
    EXPECT_TRUE(state.disagreeing.empty());
}

// The block lists are part of a block: while a lock holds a blocked network, the option
// stays on, as the block itself does.
TEST_F(BrowsersActions, OffIsRefusedWhileALockHoldsABlockedNetwork) {
    ASSERT_EQ(actions.BrowsersOn().result, Result::Done);
    ScheduleEntry timed;
    timed.networks = {"reddit"};
    timed.until = actions.GetClock().Now() + 3600;
    timed.locked = true;
    ASSERT_EQ(actions.BlockUntil(timed).result, ScheduleOutcome::Result::Done);
    const std::string before = Chromium();
    ASSERT_NE(before.find("\"reddit.com\""), std::string::npos);

    const BrowserPolicyChange::Outcome off = actions.BrowsersOff();
    EXPECT_EQ(off.result, Result::Locked);
    ASSERT_TRUE(off.lock.has_value());
    EXPECT_EQ(off.lock->network, "Reddit");
    EXPECT_EQ(Chromium(), before);
    EXPECT_TRUE(actions.BrowsersStatus().on);
    // Its message is the lock's, as an unblock's would be.
    const OutcomeMessages::Messages said = OutcomeMessages::ForBrowsers(off, false);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, BlockLockedMessage("Reddit", off.lock->untilText));
}

TEST_F(BrowsersActions, ABusyChangeLockSwitchesNothing) {
    const std::unique_ptr<FileLock> held = store.LockChanges();
    ASSERT_NE(held, nullptr);
    SettingsStore other(paths.settingsFile, FileSystem::Default(), StoreWaits{std::chrono::milliseconds(50), std::chrono::milliseconds(50)});
    Actions elsewhere(FileSystem::Default(), other, paths);
    elsewhere.SetBrowserPolicies(policies);
    const BrowserPolicyChange::Outcome on = elsewhere.BrowsersOn();
    EXPECT_EQ(on.result, Result::Failed);
    EXPECT_EQ(on.failure, ChangeFailure::Busy());
    EXPECT_FALSE(FileSystem::Default().Attributes(dir.File("root")).valid);
}

TEST(BrowsersActionsElsewhere, AnotherHostsFileHasNoBrowsersToFollowIt) {
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    EXPECT_EQ(SystemBrowserPolicies::For(FileSystem::Default(), paths), nullptr);
    SettingsStore store(paths.settingsFile, FileSystem::Default());
    Actions actions(FileSystem::Default(), store, paths);
    EXPECT_EQ(actions.BrowsersOn().result, Result::Unmanaged);
    EXPECT_FALSE(actions.BrowsersStatus().managed);
}

}  // namespace
}  // namespace hushline

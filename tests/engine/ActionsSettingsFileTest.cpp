// SPDX-License-Identifier: GPL-3.0-or-later
// The front door on a real settings.db: a change of a custom network followed by the
// rewrite it needs, and only where it needs one; and the flushes to the disk each change
// asks for.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/networks/ChangeLock.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRows.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/FileSystem.h"
#include "store/SettingsStore.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SqliteSyncCounter.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

using Result = CustomNetworkResult;

TEST(Actions, ACustomChangeIsFollowedByTheRewriteOnlyWhereItNeedsOne) {
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    test::WriteBytes(paths.hostsFile, "127.0.0.1 localhost\n");
    SettingsStore store(paths.settingsFile, FileSystem::Default());
    Actions actions(FileSystem::Default(), store, paths);
    auto model = std::make_unique<NetworkModel>();
    ASSERT_EQ(actions.Load(*model), LoadOutcome::Created);
    ASSERT_EQ(actions.AddCustom(*model, "forum", "forum.example").result, Result::Done);
    MemoryNetworkRows list;
    RefreshStatusList(list, *model);
    std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
    BlockChange::Mark(rows, BlockChange::RowsNamed(rows, "Forum"), kStatusBlocked);
    ASSERT_EQ(actions.Apply(rows, *model).result, BlockOutcome::Result::Written);
    const std::string blocked = test::ReadBytes(paths.hostsFile);
    ASSERT_NE(blocked.find("0.0.0.0 forum.example"), std::string::npos);

    // A new name alone rewrites nothing.
    Actions::CustomChange renamed = actions.UpdateCustomAndApply(*model, "Forum", "Board", "forum.example");
    EXPECT_EQ(renamed.change.result, Result::Done);
    EXPECT_FALSE(renamed.rewrite.has_value());
    EXPECT_EQ(test::ReadBytes(paths.hostsFile), blocked);

    // A new list rewrites the hosts file from the stored statuses.
    Actions::CustomChange relisted = actions.UpdateCustomAndApply(*model, "Board", "Board", "board.example");
    ASSERT_TRUE(relisted.rewrite.has_value());
    EXPECT_EQ(relisted.rewrite->result, BlockOutcome::Result::Written);
    const std::string after = test::ReadBytes(paths.hostsFile);
    EXPECT_EQ(after.find("forum.example"), std::string::npos);
    EXPECT_NE(after.find("0.0.0.0 board.example"), std::string::npos);

    // A refused change does not rewrite; a removal takes the lines out.
    EXPECT_FALSE(actions.RemoveCustomAndApply(*model, "Ghost").rewrite.has_value());
    Actions::CustomChange removed = actions.RemoveCustomAndApply(*model, "BOARD");
    EXPECT_EQ(removed.change.result, Result::Done);
    ASSERT_TRUE(removed.rewrite.has_value());
    EXPECT_EQ(removed.rewrite->result, BlockOutcome::Result::Written);
    EXPECT_EQ(test::ReadBytes(paths.hostsFile).find("board.example"), std::string::npos);
    EXPECT_EQ(model->customCount, 0u);
}

// Every change is one SQLite transaction at most, and a change of the hosts file one
// crash-safe replacement: counted through the file-system seam (the staging file and its
// folder) and through a counting layer in front of SQLite's files (one transaction flushes
// its journal twice, the journal's folder once and the database once). Block All asks for
// no more than six flushes, however many networks there are.
TEST(Actions, EachChangeFlushesTheDiskOnceForTheHostsFileAndOnceForSettings) {
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    test::WriteBytes(paths.hostsFile, "127.0.0.1 localhost\n");
    test::FaultyFileSystem files;
    SettingsStore store(paths.settingsFile, files);
    Actions actions(files, store, paths);
    auto model = std::make_unique<NetworkModel>();
    test::SqliteSyncCounter sqlite;

    const auto blockRows = [&](const char* name) {
        MemoryNetworkRows list;
        RefreshStatusList(list, *model);
        std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
        std::vector<int> chosen;
        if (name != nullptr) {
            chosen = BlockChange::RowsNamed(rows, name);
        } else {
            for (std::size_t i = 0; i < rows.size(); ++i) chosen.push_back(static_cast<int>(i));
        }
        BlockChange::Mark(rows, chosen, kStatusBlocked);
        return rows;
    };
    const struct {
        const char* what;
        std::function<void()> change;
        int hostsSyncs;
    } changes[] = {
        {"first start: settings.db made", [&] { ASSERT_EQ(actions.Load(*model), LoadOutcome::Created); }, 0},
        {"a custom network added",
         [&] { ASSERT_EQ(actions.AddCustom(*model, "Forum", "forum.example").result, Result::Done); }, 0},
        {"block one",
         [&] {
             std::vector<NetworkRow> rows = blockRows("Facebook");
             ASSERT_EQ(actions.Apply(rows, *model).result, BlockOutcome::Result::Written);
         },
         2},
        {"block all",
         [&] {
             std::vector<NetworkRow> rows = blockRows(nullptr);
             ASSERT_EQ(actions.Apply(rows, *model).result, BlockOutcome::Result::Written);
         },
         2},
        {"the custom network removed, the hosts file rewritten",
         [&] {
             const Actions::CustomChange removed = actions.RemoveCustomAndApply(*model, "Forum");
             ASSERT_TRUE(removed.rewrite.has_value());
             ASSERT_EQ(removed.rewrite->result, BlockOutcome::Result::Written);
         },
         2},
        {"the password",
         [&] { ASSERT_EQ(actions.SavePassword(*model, "secret").result, PasswordChange::Result::Saved); }, 0},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        sqlite.Reset();
        const int syncsBefore = files.Syncs();
        c.change();
        EXPECT_EQ(files.Syncs() - syncsBefore, c.hostsSyncs) << "the hosts file";
        EXPECT_EQ(sqlite.DatabaseSyncs(), 1) << "one transaction";
        EXPECT_EQ(sqlite.Total(), 4) << "settings.db";
        EXPECT_LE(files.Syncs() - syncsBefore + sqlite.Total(), 6);
    }
    EXPECT_EQ(model->builtinStatus[model->FindBuiltin("Reddit")], 1);
}


#ifndef _WIN32  // fork
// While another process holds the change lock (a real lock file beside a real settings.db),
// every change through the front door answers Busy and changes nothing: the hosts file and
// settings.db keep their bytes.
TEST(Actions, EveryChangeAnswersBusyWhileAnotherProcessHoldsTheLock) {
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    const std::string hosts = "127.0.0.1 localhost\n";
    test::WriteBytes(paths.hostsFile, hosts);
    // A short wait: the lock is held throughout, so every change gives up after it.
    SettingsStore store(paths.settingsFile, FileSystem::Default(),
                        {std::chrono::milliseconds(50), std::chrono::milliseconds(50)});
    Actions actions(FileSystem::Default(), store, paths);
    auto model = std::make_unique<NetworkModel>();
    ASSERT_EQ(actions.Load(*model), LoadOutcome::Created);
    ASSERT_EQ(actions.AddCustom(*model, "Forum", "forum.example").result, CustomNetworkResult::Done);
    const std::string settings = test::ReadBytes(paths.settingsFile);

    int toParent[2];
    int toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::unique_ptr<FileLock> lock =
            FileSystem::Default().LockFile(store.LockFilePath(), std::chrono::milliseconds(1000));
        const char held = lock != nullptr ? 'y' : 'n';
        (void)!write(toParent[1], &held, 1);
        char done = 0;
        (void)!read(toChild[0], &done, 1);
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(toParent[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    std::vector<NetworkRow> rows = RowsOfModel(*model);
    BlockChange::Mark(rows, BlockChange::RowsNamed(rows, "Facebook"), kStatusBlocked);
    const ChangeFailure busy = ChangeFailure::Busy();
    EXPECT_EQ(actions.Apply(rows, *model), FailedOutcome<BlockOutcome>(busy));
    std::vector<NetworkRow> again = RowsOfModel(*model);
    EXPECT_EQ(actions.Reapply(again, *model), FailedOutcome<BlockOutcome>(busy));
    const CustomNetworkOutcome added = actions.AddCustom(*model, "Board", "board.example");
    EXPECT_EQ(added.result, CustomNetworkResult::Failed);
    EXPECT_EQ(added.failure, busy);
    const CustomNetworkOutcome removed = actions.RemoveCustom(*model, "Forum");
    EXPECT_EQ(removed.result, CustomNetworkResult::Failed);
    EXPECT_EQ(removed.failure, busy);
    const PasswordChange::Outcome password = actions.SavePassword(*model, "secret");
    EXPECT_EQ(password.result, PasswordChange::Result::Failed);
    EXPECT_EQ(password.failure, busy);
    EXPECT_TRUE(password.MayTryAgain());
    const HostsSectionRemoval::Outcome removal = actions.RemoveSection(HostsSectionRemoval::Locks::Overridden);
    EXPECT_EQ(removal.result, HostsSectionRemoval::Result::Failed);
    EXPECT_EQ(removal.failure, busy);
    EXPECT_EQ(actions.SwitchConnectionClosing(false), busy);
    const HostsGuard::RunOutcome guard = actions.RunGuard();
    EXPECT_EQ(guard.result, HostsGuard::RunOutcome::Result::Failed);
    EXPECT_EQ(guard.failure, busy);
    ScheduleEntry entry;
    entry.networks = {"Facebook"};
    entry.days = 0x7F;
    entry.startMinute = 0;
    entry.endMinute = 1439;
    for (const ScheduleOutcome& scheduled : {actions.AddToSchedule(entry), actions.RemoveFromSchedule(1)}) {
        EXPECT_EQ(scheduled.result, ScheduleOutcome::Result::Failed);
        EXPECT_EQ(scheduled.failure, busy);
    }
    bool ran = false;
    EXPECT_EQ(ChangeLock::Hold(store, [&] {
                  ran = true;
                  return ChangeFailure::Store(StoreOutcome::Failed);
              }),
              busy);
    EXPECT_FALSE(ran) << "a change refused the lock does nothing";

    EXPECT_EQ(test::ReadBytes(paths.hostsFile), hosts);
    EXPECT_TRUE(test::ReadBytes(paths.settingsFile) == settings);
    EXPECT_EQ(model->customCount, 1u);
    EXPECT_EQ(model->loginPassword[0], '\0');

    ASSERT_EQ(write(toChild[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (int end : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(end);
    // Once it is free, the same change goes through.
    EXPECT_EQ(actions.Apply(rows, *model).result, BlockOutcome::Result::Written);
    EXPECT_EQ(ChangeLock::Hold(store, [] { return ChangeFailure(); }), ChangeFailure());
}

#endif

}  // namespace
}  // namespace hushline

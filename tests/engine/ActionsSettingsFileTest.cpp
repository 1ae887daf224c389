// SPDX-License-Identifier: GPL-3.0-or-later
// The front door on a real settings.db: a change of a custom network followed by the
// rewrite it needs, and only where it needs one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/MemoryNetworkRows.h"
#include "engine/NetworkModel.h"
#include "engine/NetworkRows.h"
#include "engine/StatusRefresh.h"
#include "platform/FileSystem.h"
#include "store/SettingsStore.h"
#include "tests/support/FileBytes.h"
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
    ASSERT_EQ(actions.Apply(rows, *model), RewriteOutcome::Written);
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
    EXPECT_EQ(*relisted.rewrite, RewriteOutcome::Written);
    const std::string after = test::ReadBytes(paths.hostsFile);
    EXPECT_EQ(after.find("forum.example"), std::string::npos);
    EXPECT_NE(after.find("0.0.0.0 board.example"), std::string::npos);

    // A refused change does not rewrite; a removal takes the lines out.
    EXPECT_FALSE(actions.RemoveCustomAndApply(*model, "Ghost").rewrite.has_value());
    Actions::CustomChange removed = actions.RemoveCustomAndApply(*model, "BOARD");
    EXPECT_EQ(removed.change.result, Result::Done);
    ASSERT_TRUE(removed.rewrite.has_value());
    EXPECT_EQ(*removed.rewrite, RewriteOutcome::Written);
    EXPECT_EQ(test::ReadBytes(paths.hostsFile).find("board.example"), std::string::npos);
    EXPECT_EQ(model->customCount, 0u);
}

}  // namespace
}  // namespace hushline

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include "engine/hosts/HostsRewrite.h"
#include "engine/hosts/HostsSection.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/FileSystem.h"
#include "store/SettingsStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SqlQuery.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

using test::Fixture;
using test::ReadBytes;
using test::WriteBytes;

// The section the rewrite appends, for the given host lines (already with their "\n").
std::string Section(const std::string& lines) {
    // Empty lines leave three line breaks between the markers, and no break follows the end
    // marker.
    return "\n" + std::string(HostsSection::kStartMarker) + "\n" + lines + "\n\n" + HostsSection::kEndMarker;
}

// The whole road of a change with the real settings file: the statuses reach it only in
// the saving mode.
TEST(HostsRewriteWithSettingsFile, StatusesReachTheFileOnlyWhenAskedTo) {
    // Declared first, so it is destroyed last and outlives the store that works on a file inside
    // it.
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    WriteBytes(paths.hostsFile, Fixture("plain.hosts"));
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    SettingsStore store(paths.settingsFile, FileSystem::Default());
    store.LoadSettings(*model);
    // Forum must be in the model before the list is filled, or it would have no row to mark below.
    ASSERT_EQ(store.InsertCustomNetwork(*model, "Forum", "forum.example"), StoreOutcome::Saved);
    MemoryNetworkRows list;
    RefreshStatusList(list, *model);
    std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
    HostsRewrite rewrite(FileSystem::Default(), store, paths, LineEnding::Lf);

    // The other rows get no pending value and so keep the status they have.
    for (NetworkRow& row : rows)
        if (row.name == "Facebook" || row.name == "Forum") row.pending = "Blocked";
    ASSERT_EQ(rewrite.ApplyBlocking(rows, *model, StatusSaving::Store), RewriteOutcome::Written);
    EXPECT_EQ(test::One(paths.settingsFile, "SELECT ValueInt FROM Settings WHERE Name='Facebook'"), "1");
    // Facebook alone accounts for the 1, so no other built-in network was stored as blocked. Forum
    // does not count here, as its status is in CustomSites.
    EXPECT_EQ(test::One(paths.settingsFile, "SELECT SUM(ValueInt) FROM Settings WHERE Name<>'bSocialProtection'"), "1");
    EXPECT_EQ(test::One(paths.settingsFile, "SELECT Status FROM CustomSites WHERE Name='Forum'"), "1");

    // The same rows go through a second rewrite, now with both blocks lifted.
    for (NetworkRow& row : rows) row.pending = "Not Blocked";
    ASSERT_EQ(rewrite.ApplyBlocking(rows, *model, StatusSaving::Skip), RewriteOutcome::Written);
    // The empty section shows that the unblocking did reach the hosts file, which gives the next
    // two checks their meaning.
    EXPECT_EQ(ReadBytes(paths.hostsFile), Fixture("plain.hosts") + Section(""));
    // Still 1 from the first rewrite; a saved status would now read 0. The hosts file and the
    // settings file differ on purpose after a rewrite in the Skip mode.
    EXPECT_EQ(test::One(paths.settingsFile, "SELECT ValueInt FROM Settings WHERE Name='Facebook'"), "1");
    EXPECT_EQ(test::One(paths.settingsFile, "SELECT Status FROM CustomSites WHERE Name='Forum'"), "1");
}

}  // namespace
}  // namespace hushline

#include <gtest/gtest.h>

#include <memory>

#include "engine/HostsRewrite.h"
#include "engine/HostsSection.h"
#include "engine/MemoryNetworkRows.h"
#include "engine/NetworkModel.h"
#include "engine/StatusRefresh.h"
#include "store/SettingsStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingMessageOwner.h"
#include "tests/support/SqlQuery.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

using test::Fixture;
using test::ReadBytes;
using test::WriteBytes;

// The section the rewrite appends, for the given host lines (already with their "\n").
std::string Section(const std::string& lines) {
    return "\n" + std::string(HostsSection::kStartMarker) + "\n" + lines + "\n\n" + HostsSection::kEndMarker;
}

// The whole road of a change with the real settings file: the statuses reach it only in
// the saving mode.
TEST(HostsRewriteWithSettingsFile, StatusesReachTheFileOnlyWhenAskedTo) {
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    WriteBytes(paths.hostsFile, Fixture("plain.hosts"));
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    test::RecordingMessageOwner owner;
    SettingsStore store(paths.settingsFile);
    store.LoadSettings(*model, owner);
    ASSERT_TRUE(store.InsertCustomNetwork(*model, owner, "Forum", "forum.example"));
    MemoryNetworkRows rows;
    RefreshStatusList(rows, *model);
    HostsRewrite rewrite(rows, *model, store, owner, paths, LineEnding::Lf);

    for (int row = 0; row < rows.RowCount(); ++row) {
        const std::string name = rows.Cell(row, kColumnName);
        if (name == " Facebook" || name == " Forum") rows.SetCell(row, kColumnPending, "Blocked");
    }
    ASSERT_TRUE(rewrite.ApplyBlocking(0));
    EXPECT_EQ(test::One(paths.settingsFile, "SELECT ValueInt FROM Settings WHERE Name='Facebook'"), "1");
    EXPECT_EQ(test::One(paths.settingsFile, "SELECT SUM(ValueInt) FROM Settings WHERE Name<>'bSocialProtection'"), "1");
    EXPECT_EQ(test::One(paths.settingsFile, "SELECT Status FROM CustomSites WHERE Name='Forum'"), "1");

    for (int row = 0; row < rows.RowCount(); ++row) rows.SetCell(row, kColumnPending, "Not Blocked");
    ASSERT_TRUE(rewrite.ApplyBlocking(HostsRewrite::kModeNoSave));
    EXPECT_EQ(ReadBytes(paths.hostsFile), Fixture("plain.hosts") + "\n" + Section(""));
    EXPECT_EQ(test::One(paths.settingsFile, "SELECT ValueInt FROM Settings WHERE Name='Facebook'"), "1");
    EXPECT_EQ(test::One(paths.settingsFile, "SELECT Status FROM CustomSites WHERE Name='Forum'"), "1");
    EXPECT_TRUE(owner.messages.empty());
}

}  // namespace
}  // namespace hushline

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/networks/Catalogue.h"
#include "engine/hosts/HostsRewrite.h"
#include "engine/hosts/HostsSection.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "tests/support/FakeNetworkStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// A hosts file as Windows ships it, CR LF throughout.
const std::string kWindowsHosts = "# Copyright (c) 1993-2009 Microsoft Corp.\r\n#\r\n127.0.0.1 localhost\r\n";

// The section the rewrite appends in Windows text mode, for the lines of these networks.
std::string CrLfSection(std::initializer_list<const char*> networks) {
    std::string section = "\r\n" + std::string(HostsSection::kStartMarker) + "\r\n";
    for (const char* network : networks) {
        const HostTable table = Catalogue::TableFor(network);
        for (int i = 0; i < table.count; ++i) section += std::string("\r\n0.0.0.0 ") + table.entries[i];
    }
    return section + "\r\n\r\n" + HostsSection::kEndMarker;
}

// The rewrite as the program runs it on Windows: the platform's own line ending, the
// hosts file and the temporary folder where the test puts them.
class WindowsRewrite : public ::testing::Test {
protected:
    void SetUp() override { model->InitCatalogue(); }

    // Blocks one network and rewrites; true when the hosts file was written.
    bool Block(const char* network) {
        outcome = BlockOutcome(network);
        return outcome == RewriteOutcome::Written;
    }
    RewriteOutcome BlockOutcome(const char* network) {
        RefreshStatusList(list, *model);
        std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
        for (NetworkRow& row : rows)
            if (row.name == network) row.pending = "Blocked";
        HostsRewrite rewrite(FileSystem::Default(), store, paths);
        return rewrite.ApplyBlocking(rows, *model, StatusSaving::Store);
    }

    int EntriesIn(const std::string& directory) const {
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(directory)) ++entries;
        return entries;
    }

    test::TempDir dir;
    SystemPaths paths = dir.Paths();
    std::unique_ptr<NetworkModel> model = std::make_unique<NetworkModel>();
    MemoryNetworkRows list;
    test::FakeNetworkStore store;
    RewriteOutcome outcome = RewriteOutcome::Written;
};

struct AttributeCase {
    const char* name;
    DWORD before;  // set on the hosts file before the rewrite
};

class WindowsRewriteAttributes : public WindowsRewrite, public ::testing::WithParamInterface<AttributeCase> {};

// Read-only, hidden and system set on the hosts file survive a rewrite; the rewrite's
// temporary file never hands "temporary" on to it.
TEST_P(WindowsRewriteAttributes, SurviveTheRewriteAndTemporaryNeverAppears) {
    WriteBytes(paths.hostsFile, kWindowsHosts);
    ASSERT_TRUE(SetFileAttributesA(paths.hostsFile.c_str(), GetParam().before));
    ASSERT_TRUE(Block("Mix"));
    EXPECT_EQ(ReadBytes(paths.hostsFile), kWindowsHosts + CrLfSection({"Mix"}));
    const DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const DWORD after = GetFileAttributesA(paths.hostsFile.c_str());
    EXPECT_EQ(after & kept, GetParam().before & kept);
    EXPECT_EQ(after & FILE_ATTRIBUTE_TEMPORARY, 0u);
    EXPECT_EQ(EntriesIn(dir.Path()), 2) << "no staging file beside the hosts file";  // hosts, tmp
    EXPECT_EQ(EntriesIn(paths.tempDir), 0) << "the temporary file is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowsRewriteAttributes,
    ::testing::Values(AttributeCase{"Normal", FILE_ATTRIBUTE_NORMAL},
                      AttributeCase{"ReadOnly", FILE_ATTRIBUTE_READONLY},
                      AttributeCase{"Hidden", FILE_ATTRIBUTE_HIDDEN}, AttributeCase{"System", FILE_ATTRIBUTE_SYSTEM},
                      AttributeCase{"ReadOnlyHiddenSystem",
                                    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
                      AttributeCase{"MarkedTemporaryBefore", FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowsRewrite, TextModeWritesEveryLineBreakAsCrLf) {
    // A preserved line that ended in a bare LF comes back with CR LF, as text mode does.
    WriteBytes(paths.hostsFile, "127.0.0.1 localhost\n10.0.0.2 nas\r\n");
    ASSERT_TRUE(Block("Tinder"));
    EXPECT_EQ(ReadBytes(paths.hostsFile), "127.0.0.1 localhost\r\n10.0.0.2 nas\r\n" + CrLfSection({"Tinder"}));
    // A second rewrite keeps one section, and the file does not grow before it.
    ASSERT_TRUE(Block("VK"));
    EXPECT_EQ(ReadBytes(paths.hostsFile), "127.0.0.1 localhost\r\n10.0.0.2 nas\r\n" + CrLfSection({"Tinder", "VK"}));
}

TEST_F(WindowsRewrite, WorksInFoldersWithSpaces) {
    const std::string folder = dir.Path() + "\\Windows Folder\\drivers etc";
    fs::create_directories(folder);
    fs::create_directories(dir.Path() + "\\Temp Folder");
    paths.hostsFile = folder + "\\hosts";
    paths.tempDir = dir.Path() + "\\Temp Folder\\";
    WriteBytes(paths.hostsFile, kWindowsHosts);
    ASSERT_TRUE(Block("Reddit"));
    EXPECT_EQ(ReadBytes(paths.hostsFile), kWindowsHosts + CrLfSection({"Reddit"}));
    EXPECT_EQ(EntriesIn(folder), 1);
    EXPECT_EQ(EntriesIn(paths.tempDir), 0);
}

TEST_F(WindowsRewrite, TheTemporaryFileIsMadeOnlyWhereNothingIsYet) {
    // The generator is seeded, so the rewrite's first names are known: put files of
    // somebody else's there.
    Random::Seed(77);
    std::vector<std::string> taken;
    for (int i = 0; i < 3; ++i) {
        taken.push_back(paths.tempDir + HostsRewrite::kTempPrefix + "_" + std::to_string(Random::Next()));
        WriteBytes(taken.back(), "someone else's\r\n");
    }
    Random::Seed(77);
    WriteBytes(paths.hostsFile, kWindowsHosts);
    ASSERT_TRUE(Block("Mix"));
    EXPECT_EQ(ReadBytes(paths.hostsFile), kWindowsHosts + CrLfSection({"Mix"}));
    for (const std::string& path : taken) EXPECT_EQ(ReadBytes(path), "someone else's\r\n") << path;
    EXPECT_EQ(EntriesIn(paths.tempDir), 3) << "only the rewrite's own file is removed";
}

TEST_F(WindowsRewrite, AHostsFileThatAnotherProgramLocksIsLeftAsItWas) {
    WriteBytes(paths.hostsFile, kWindowsHosts);
    // Shares reading only: no rename over it and no write into it can happen.
    HANDLE reader = CreateFileA(paths.hostsFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    const bool done = Block("Mix");
    CloseHandle(reader);
    EXPECT_FALSE(done);
    EXPECT_EQ(outcome, RewriteOutcome::ReplaceFailed);
    EXPECT_EQ(ReadBytes(paths.hostsFile), kWindowsHosts);
    EXPECT_EQ(model->builtinStatus[20], 0);
    EXPECT_EQ(EntriesIn(dir.Path()), 2);
    EXPECT_EQ(EntriesIn(paths.tempDir), 0);
}

}  // namespace
}  // namespace hushline

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/hosts/HostsRewrite.h"
#include "platform/FileSystem.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RewriteRows.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

bool NothingLeftIn(const std::string& folder) {
    return std::filesystem::is_empty(folder);
}

// One failing call at each step of a rewrite, or a hosts file that is not there to
// rewrite, without root: what the rewrite says, and that the hosts file is either
// untouched or completely new, with nothing left behind.
struct FaultCase {
    const char* name;
    void (*arrange)(test::FaultyFileSystem& files, const SystemPaths& paths);
    RewriteOutcome outcome;
    bool hostsChanged;
    // Whether the replacement ended with the write in place rather than the rename.
    bool inPlace;
};

class FaultInjectionCases : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultInjectionCases, EachFailingCallEndsCleanly) {
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    // Larger than the text streams' buffers; the copy without the section is one stretch.
    const std::string before = test::BigHostsText();
    test::WriteBytes(paths.hostsFile, before);
    test::FaultyFileSystem files;
    GetParam().arrange(files, paths);
    const bool hostsIsFile = std::filesystem::is_regular_file(paths.hostsFile);

    EXPECT_EQ(test::BlockNetwork("Facebook", paths, files), GetParam().outcome);
    if (GetParam().hostsChanged) {
        const std::string after = test::ReadBytes(paths.hostsFile);
        EXPECT_EQ(after.rfind(before + "\n# ***** Tessaly Hushline Start", 0), 0u);
        EXPECT_NE(after.find("0.0.0.0 www.facebook.com"), std::string::npos);
    } else if (hostsIsFile) {
        EXPECT_TRUE(test::ReadBytes(paths.hostsFile) == before);
    }
    EXPECT_EQ(files.InPlaceWrites() > 0, GetParam().inPlace);
    EXPECT_TRUE(NothingLeftIn(paths.tempDir)) << "nothing is left in the temporary folder";
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "hosts" || name == "tmp") << "no staging file is left beside the hosts file: " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FaultInjectionCases,
    ::testing::Values(
        FaultCase{"HostsMissing",
                  [](test::FaultyFileSystem&, const SystemPaths& p) { std::filesystem::remove(p.hostsFile); },
                  RewriteOutcome::HostsNotFound, false, false},
        FaultCase{"HostsIsAFolder",
                  [](test::FaultyFileSystem&, const SystemPaths& p) {
                      std::filesystem::remove(p.hostsFile);
                      std::filesystem::create_directory(p.hostsFile);
                  },
                  RewriteOutcome::CopyFailed, false, false},
        FaultCase{"HostsUnreadable",
                  [](test::FaultyFileSystem& f, const SystemPaths& p) {
                      f.FailOpen([hosts = p.hostsFile](const std::string& path) { return path == hosts; });
                  },
                  RewriteOutcome::CopyFailed, false, false},
        // The rewrite writes the staging copy twice: the hosts file without the section (one
        // stretch of the one block read), then the new section. When either write fails (a
        // full disk under the hosts file) the content goes in place; a third write is never
        // asked for.
        FaultCase{"StagingCopyWrite", [](test::FaultyFileSystem& f, const SystemPaths&) { f.FailWrite(1); },
                  RewriteOutcome::Written, true, true},
        FaultCase{"StagingSectionWrite", [](test::FaultyFileSystem& f, const SystemPaths&) { f.FailWrite(2); },
                  RewriteOutcome::Written, true, true},
        FaultCase{"NoThirdWrite", [](test::FaultyFileSystem& f, const SystemPaths&) { f.FailWrite(3); },
                  RewriteOutcome::Written, true, false},
        // The staging copy's look, its flush or the rename fail: the content goes in place.
        FaultCase{"StagingLook", [](test::FaultyFileSystem& f, const SystemPaths&) { f.FailCopyMetadata(); },
                  RewriteOutcome::Written, true, true},
        FaultCase{"StagingSync", [](test::FaultyFileSystem& f, const SystemPaths&) { f.FailSync(); },
                  RewriteOutcome::Written, true, true},
        FaultCase{"Rename", [](test::FaultyFileSystem& f, const SystemPaths&) { f.FailRename(); },
                  RewriteOutcome::Written, true, true},
        // Neither way works: the hosts file stays as it was.
        FaultCase{"RenameAndInPlace",
                  [](test::FaultyFileSystem& f, const SystemPaths&) {
                      f.FailRename();
                      f.FailOverwriteInPlace();
                  },
                  RewriteOutcome::ReplaceFailed, false, true},
        FaultCase{"NothingFails", [](test::FaultyFileSystem&, const SystemPaths&) {}, RewriteOutcome::Written, true,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hushline

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/hosts/HostsRewrite.h"
#include "platform/FileSystem.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RewriteRows.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// What the file system keeps of a file besides its bytes: a rename gives another inode, a
// write or a change of mode a new change time.
struct Look {
    ino_t inode = 0;
    timespec changed{};
    mode_t mode = 0;
};

Look LookOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {st.st_ino, st.st_ctim, st.st_mode};
}

bool Same(const Look& a, const Look& b) {
    return a.inode == b.inode && a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec &&
           a.mode == b.mode;
}

// A watcher of the hosts file (the guard's path unit) must see nothing of a rewrite that
// changes nothing, or the guard's own rewrite would start it again and again.
class UnchangedRewrite : public ::testing::Test {
protected:
    void SetUp() override { WriteBytes(paths.hostsFile, test::BigHostsText()); }

    test::TempDir dir;
    SystemPaths paths = dir.Paths();
    test::FaultyFileSystem files;
};

TEST_F(UnchangedRewrite, LeavesTheFileAndItsFolderAlone) {
    ASSERT_EQ(test::BlockNetwork("Facebook", paths, files), RewriteOutcome::Written);
    EXPECT_EQ(files.Renames(), 1);
    const std::string bytes = ReadBytes(paths.hostsFile);
    const Look before = LookOf(paths.hostsFile);
    ASSERT_EQ(test::BlockNetwork("Facebook", paths, files), RewriteOutcome::Written);
    EXPECT_EQ(files.Renames(), 1);
    EXPECT_EQ(files.InPlaceWrites(), 0);
    EXPECT_TRUE(Same(LookOf(paths.hostsFile), before));
    EXPECT_EQ(ReadBytes(paths.hostsFile), bytes);
    // No staging copy is left beside it.
    std::vector<std::string> names;
    ASSERT_TRUE(FileSystem::Default().ListDirectory(dir.Path(), names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"hosts", "tmp"}));
}

TEST_F(UnchangedRewrite, AnotherChangeOfTheSameLengthIsWritten) {
    // Two networks whose lines are as long as each other: the lengths agree, the bytes do not.
    WriteBytes(paths.hostsFile, "127.0.0.1 localhost\n");
    ASSERT_EQ(test::BlockNetwork("Facebook", paths, files), RewriteOutcome::Written);
    std::string other = ReadBytes(paths.hostsFile);
    const std::size_t at = other.find("facebook");
    ASSERT_NE(at, std::string::npos);
    other[at] = 'F';
    WriteBytes(paths.hostsFile, other);
    ASSERT_EQ(test::BlockNetwork("Facebook", paths, files), RewriteOutcome::Written);
    EXPECT_EQ(files.Renames(), 2);
    EXPECT_EQ(ReadBytes(paths.hostsFile).find("0.0.0.0 Facebook"), std::string::npos);
}

TEST_F(UnchangedRewrite, AReadOnlyFileKeepsItsModeUntouched) {
    ASSERT_EQ(test::BlockNetwork("Facebook", paths, files), RewriteOutcome::Written);
    ASSERT_EQ(::chmod(paths.hostsFile.c_str(), 0444), 0);
    const Look before = LookOf(paths.hostsFile);
    ASSERT_EQ(test::BlockNetwork("Facebook", paths, files), RewriteOutcome::Written);
    EXPECT_TRUE(Same(LookOf(paths.hostsFile), before));
    // A change still makes it writable for the moment and read-only again.
    ASSERT_EQ(test::BlockNetwork("Twitter", paths, files), RewriteOutcome::Written);
    EXPECT_EQ(LookOf(paths.hostsFile).mode & 0777, 0444u);
    EXPECT_NE(ReadBytes(paths.hostsFile).find("0.0.0.0 twitter.com\n"), std::string::npos);
}

TEST_F(UnchangedRewrite, WhereOnlyAWriteInPlaceWorksTheSameBytesAreNotWritten) {
    ASSERT_EQ(test::BlockNetwork("Facebook", paths, files), RewriteOutcome::Written);
    const Look before = LookOf(paths.hostsFile);
    files.FailRename();
    ASSERT_EQ(test::BlockNetwork("Facebook", paths, files), RewriteOutcome::Written);
    EXPECT_EQ(files.InPlaceWrites(), 0);
    EXPECT_TRUE(Same(LookOf(paths.hostsFile), before));
    ASSERT_EQ(test::BlockNetwork("Twitter", paths, files), RewriteOutcome::Written);
    EXPECT_EQ(files.InPlaceWrites(), 1);
}

}  // namespace
}  // namespace hushline

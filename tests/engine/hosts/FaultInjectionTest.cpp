// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fcntl.h>
#include <sched.h>
#include <sys/statvfs.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/hosts/HostsRewrite.h"
#include "engine/hosts/HostsSectionRemoval.h"
#include "platform/FileSystem.h"
#include "platform/Processes.h"
#include "platform/ScratchName.h"
#include "tests/support/FakeNetworkStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RewriteRows.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

namespace fs = std::filesystem;

// Runs `setUp` and a rewrite in a child with a private mount namespace; the child's exit
// code is the rewrite's outcome, 77 when the machine gives no mount namespace.
// `after` runs in the child after the rewrite, while its mounts still exist.
int InMountNamespace(const std::function<bool()>& setUp, const SystemPaths& paths,
                     const std::function<void()>& after = [] {}) {
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
        if (!setUp()) _exit(77);
        const RewriteOutcome outcome = test::BlockNetwork("Facebook", paths);
        after();
        _exit(static_cast<int>(outcome));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

constexpr int kWritten = static_cast<int>(RewriteOutcome::Written);
constexpr int kReplaceFailed = static_cast<int>(RewriteOutcome::ReplaceFailed);

TEST(FaultInjection, AFullFileSystemUnderTheHostsFileFailsTheReplacementAndLosesNothing) {
    test::TempDir dir;
    SystemPaths paths = dir.Paths();
    const std::string etc = dir.File("etc");
    fs::create_directory(etc);
    paths.hostsFile = etc + "/hosts";
    // Filled to a whole number of pages, so that any longer content needs a new one.
    std::string before = test::BigHostsText() + "#";
    before += std::string(4096 - before.size() % 4096 - 1, '#') + "\n";
    const std::string seen = dir.File("seen");
    const int shown = InMountNamespace(
        [&] {
            // The old file, then a filler that takes every block left: neither a staging
            // copy nor a longer file in place can be written.
            if (mount("tmpfs", etc.c_str(), "tmpfs", 0, "size=1m") != 0) return false;
            test::WriteBytes(paths.hostsFile, before);
            struct statvfs space {};
            if (statvfs(etc.c_str(), &space) != 0) return false;
            const int filler = open((etc + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
            const off_t left = static_cast<off_t>(space.f_bavail * space.f_frsize);
            const bool filled = filler >= 0 && posix_fallocate(filler, 0, left) == 0;
            if (filler >= 0) close(filler);
            return filled;
        },
        paths, [&] { fs::copy_file(paths.hostsFile, seen); });
    if (shown == 77) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(shown, kReplaceFailed);
    EXPECT_TRUE(test::ReadBytes(seen) == before);
}

TEST(FaultInjection, ADirectoryThatRefusesNewFilesGetsTheContentInPlace) {
    test::TempDir dir;
    SystemPaths paths = dir.Paths();
    const std::string etc = dir.File("etc");
    fs::create_directory(etc);
    paths.hostsFile = etc + "/hosts";
    test::WriteBytes(paths.hostsFile, "");
    const std::string outside = dir.File("outside-hosts");
    test::WriteBytes(outside, "127.0.0.1 localhost\n");
    const int shown = InMountNamespace(
        [&] {
            // The directory becomes read-only; the file is a writable mount of its own.
            return mount(etc.c_str(), etc.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                   mount(nullptr, etc.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0 &&
                   mount(outside.c_str(), paths.hostsFile.c_str(), nullptr, MS_BIND, nullptr) == 0;
        },
        paths);
    if (shown == 77) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(shown, kWritten);
    const std::string after = test::ReadBytes(outside);
    EXPECT_EQ(after.rfind("127.0.0.1 localhost\n\n# ***** Tessaly Hushline Start", 0), 0u);
    EXPECT_NE(after.find("0.0.0.0 www.facebook.com"), std::string::npos);
}

TEST(FaultInjection, AReadOnlyFileSystemFailsTheReplacementAndLeavesTheHostsFile) {
    test::TempDir dir;
    SystemPaths paths = dir.Paths();
    const std::string etc = dir.File("etc");
    fs::create_directory(etc);
    paths.hostsFile = etc + "/hosts";
    test::WriteBytes(paths.hostsFile, "127.0.0.1 localhost\n");
    const int shown = InMountNamespace(
        [&] {
            return mount(etc.c_str(), etc.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                   mount(nullptr, etc.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        },
        paths);
    if (shown == 77) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(shown, kReplaceFailed);
    EXPECT_EQ(test::ReadBytes(paths.hostsFile), "127.0.0.1 localhost\n");
}

// Every name a temporary file could take is occupied by a link to a file worth
// protecting. Neither the rewrite nor the section removal makes a temporary file there,
// and neither follows any of them.
TEST(FaultInjection, LinksAtEveryTemporaryNameAreNeverFollowed) {
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    const std::string victim = dir.File("victim");
    test::WriteBytes(victim, "precious\n");
    test::WriteBytes(paths.hostsFile, "127.0.0.1 localhost\n");
    for (int n = 0; n <= 32767; ++n)
        fs::create_symlink(
            victim, paths.tempDir + ScratchName::Temporary(HostsRewrite::kTempPrefix, n, Processes::CurrentId()));
    EXPECT_EQ(test::BlockNetwork("Facebook", paths), RewriteOutcome::Written);
    const std::string blocked = test::ReadBytes(paths.hostsFile);
    EXPECT_NE(blocked.find("0.0.0.0 www.facebook.com"), std::string::npos);
    test::FakeNetworkStore store;
    EXPECT_EQ(HostsSectionRemoval::Remove(paths, FileSystem::Default(), store, nullptr).result,
              HostsSectionRemoval::Result::Removed);
    EXPECT_EQ(test::ReadBytes(victim), "precious\n");
    EXPECT_EQ(test::ReadBytes(paths.hostsFile), "127.0.0.1 localhost\n");
    for (const auto& entry : fs::directory_iterator(paths.tempDir)) ASSERT_TRUE(fs::is_symlink(entry.symlink_status()));
}

}  // namespace
}  // namespace hushline

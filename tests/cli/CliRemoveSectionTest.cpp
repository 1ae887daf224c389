// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "engine/MessageTexts.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/FileBytes.h"

namespace hushline::test {
namespace {

using CliRemoveSection = CliFixture;

// What the package's purge runs: the hosts file goes back to what it was before the first
// block, and settings.db is left exactly as it is.
TEST_F(CliRemoveSection, GivesBackTheHostsFileAndLeavesTheSettingsAlone) {
    ASSERT_EQ(Run({"block", "facebook", "twitter"}).exitCode, 0);
    ASSERT_NE(Hosts(), kOriginalHosts);
    const std::string settings = ReadBytes(settingsPath);

    const CliRun run = Run({"remove-section"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Hosts(), kOriginalHosts);
    EXPECT_EQ(ReadBytes(settingsPath), settings);
    EXPECT_EQ(BuiltinStatus("Facebook"), "1") << "the stored statuses are not the command's business";
}

// The purge has nobody to type a password, and whoever may run it can edit the file by hand.
TEST_F(CliRemoveSection, AsksForNoLoginPassword) {
    ASSERT_EQ(Run({"block", "facebook"}).exitCode, 0);
    ASSERT_EQ(Run({"password"}, "secret\n").exitCode, 0);
    const CliRun run = Run({"remove-section"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Hosts(), kOriginalHosts);
}

TEST_F(CliRemoveSection, WithoutASectionOrAHostsFileThereIsNothingToDo) {
    struct stat before {};
    ASSERT_EQ(::stat(hostsPath.c_str(), &before), 0);
    EXPECT_EQ(Run({"remove-section"}).exitCode, 0);
    struct stat after {};
    ASSERT_EQ(::stat(hostsPath.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was not rewritten";
    EXPECT_EQ(Hosts(), kOriginalHosts);

    ASSERT_EQ(::unlink(hostsPath.c_str()), 0);
    EXPECT_EQ(Run({"remove-section"}).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(hostsPath));
    EXPECT_FALSE(std::filesystem::exists(settingsPath)) << "settings.db is never opened";
}

// A window's or another command's change holds the change lock: the purge waits for it as
// every change does, then refuses with the same text rather than undo half of that change.
TEST_F(CliRemoveSection, WaitsForTheChangeLockLikeEveryOtherChange) {
    ASSERT_EQ(Run({"block", "facebook"}).exitCode, 0);
    const std::string blocked = Hosts();
    const int holder = ::open((settingsPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const CliRun run = Run({"remove-section"});
    ::close(holder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, std::string(kMessageChangeLocked) + "\n");
    EXPECT_EQ(Hosts(), blocked);

    EXPECT_EQ(Run({"remove-section"}).exitCode, 0) << "once it is let go";
    EXPECT_EQ(Hosts(), kOriginalHosts);
}

// Taking the section out lifts a locked block as an unblock would: it is refused with the
// lock's message, like every other way out. The package's purge and the MSI's uninstall,
// which must always work, say so with --even-if-locked.
TEST_F(CliRemoveSection, ALockedBlockRefusesItUnlessEvenIfLockedIsSaid) {
    ASSERT_EQ(Run({"block", "twitter"}).exitCode, 0);
    const CliRun locked = Run({"block", "facebook", "--for", "2h", "--locked"});
    ASSERT_EQ(locked.exitCode, 0) << locked.err;
    const std::string blocked = Hosts();
    const std::string settings = ReadBytes(settingsPath);
    const std::string until = One(settingsPath, "SELECT Until FROM Schedule");
    // The lock's end as the program shows it: "1<TAB>until Tue 2026-12-15 19:30<TAB>locked...".
    const CliRun shown = Run({"schedule", "list"});
    const std::size_t at = shown.out.find("\tuntil ");
    ASSERT_NE(at, std::string::npos) << shown.out;
    const std::string untilText = shown.out.substr(at + 7, shown.out.find('\t', at + 1) - at - 7);

    const CliRun refused = Run({"remove-section"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, BlockLockedMessage("Facebook", untilText) + "\n");
    EXPECT_EQ(Hosts(), blocked);
    EXPECT_EQ(ReadBytes(settingsPath), settings);

    const CliRun purge = Run({"remove-section", "--even-if-locked"});
    EXPECT_EQ(purge.exitCode, 0) << purge.err;
    EXPECT_EQ(purge.out + purge.err, "");
    EXPECT_EQ(Hosts(), kOriginalHosts);
    EXPECT_EQ(ReadBytes(settingsPath), settings) << "the statuses and the lock stay as they were";
    EXPECT_EQ(One(settingsPath, "SELECT Until FROM Schedule"), until);
}

}  // namespace
}  // namespace hushline::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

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

}  // namespace
}  // namespace hushline::test

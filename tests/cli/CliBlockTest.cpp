// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>

#include "cli/CliTexts.h"
#include "engine/networks/Catalogue.h"
#include "engine/hosts/HostsRewrite.h"
#include "engine/MessageTexts.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/FileBytes.h"

namespace hushline::test {
namespace {

namespace fs = std::filesystem;

// The built-in names in catalogue order, as BlockedBuiltins() reports them.
std::vector<std::string> InCatalogueOrder(std::vector<std::string> names) {
    std::vector<std::string> ordered;
    for (int i = 0; i < Catalogue::kCount; ++i)
        if (std::find(names.begin(), names.end(), Catalogue::Name(i)) != names.end())
            ordered.push_back(Catalogue::Name(i));
    return ordered;
}

struct MarkCase {
    const char* label;
    std::vector<std::string> before;  // blocked by an earlier run, if any
    std::vector<std::string> args;
    std::vector<std::string> blocked;  // what is blocked afterwards
};

// Test names and failure reports show the case by its label.
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.label; }

class CliMark : public CliFixture, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(CliMark, RewritesTheSectionOnceAndStoresEveryStatus) {
    const MarkCase& c = GetParam();
    CreateSettings();
    if (!c.before.empty()) {
        std::vector<std::string> args{"block"};
        args.insert(args.end(), c.before.begin(), c.before.end());
        ASSERT_EQ(Run(args).exitCode, 0);
    }

    const CliRun run = Run(c.args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Hosts(), HostsWithSection(LinesOf(c.blocked)));
    EXPECT_EQ(BlockedBuiltins(), InCatalogueOrder(c.blocked));
    EXPECT_TRUE(TempDirIsEmpty());

    // What status shows afterwards agrees with the file.
    const CliRun status = Run({"status"});
    for (const std::string& name : kListOrder) {
        const bool blocked = std::find(c.blocked.begin(), c.blocked.end(), name) != c.blocked.end();
        EXPECT_NE(status.out.find(name + "\t" + (blocked ? "Blocked\n" : "Not Blocked\n")), std::string::npos)
            << name;
    }
}

const std::vector<std::string> kAllNetworks = kListOrder;

INSTANTIATE_TEST_SUITE_P(
    Cases, CliMark,
    ::testing::ValuesIn(std::vector<MarkCase>{
        {"OneName", {}, {"block", "Facebook"}, {"Facebook"}},
        {"LowerCase", {}, {"block", "facebook"}, {"Facebook"}},
        {"UpperCase", {}, {"block", "FACEBOOK"}, {"Facebook"}},
        {"TwoNamesInAnyCase", {}, {"block", "tWITTER", "youtube"}, {"Twitter", "YouTube"}},
        {"NameGivenTwiceIsMarkedOnce", {}, {"block", "Reddit", "REDDIT", "reddit"}, {"Reddit"}},
        {"NamesWithBlanksAndAmpersand", {}, {"block", "qq & qzone", "SINA WEIBO"}, {"QQ & QZone", "Sina Weibo"}},
        {"BlockAll", {}, {"block", "--all"}, kAllNetworks},
        {"BlockKeepsWhatWasBlocked", {"Twitter"}, {"block", "facebook"}, {"Facebook", "Twitter"}},
        {"BlockWhatIsBlockedAlready", {"Twitter"}, {"block", "twitter"}, {"Twitter"}},
        {"UnblockOne", {"Facebook", "Twitter", "Tinder"}, {"unblock", "twitter"}, {"Facebook", "Tinder"}},
        {"UnblockTwoInAnyCase", {"Facebook", "Twitter", "Tinder"}, {"unblock", "FACEBOOK", "tinder"}, {"Twitter"}},
        {"UnblockWhatIsNotBlocked", {"Facebook"}, {"unblock", "reddit"}, {"Facebook"}},
        {"UnblockAll", {"Facebook", "Twitter", "Tinder"}, {"unblock", "--all"}, {}},
        {"UnblockAllWithNothingBlocked", {}, {"unblock", "--all"}, {}},
    }),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return std::string(info.param.label); });

struct UnknownCase {
    const char* label;
    std::vector<std::string> args;
    std::vector<std::string> unknown;
};

void PrintTo(const UnknownCase& c, std::ostream* os) { *os << c.label; }

class CliUnknownName : public CliFixture, public ::testing::WithParamInterface<UnknownCase> {};

TEST_P(CliUnknownName, NamesItAndWritesNothing) {
    const UnknownCase& c = GetParam();
    CreateSettings();
    SetBuiltinStatus("Badoo", 7);  // any store of the statuses would turn this into 0

    const CliRun run = Run(c.args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    std::string expected;
    for (const std::string& name : c.unknown) expected += CliTexts::UnknownNetwork(name) + "\n";
    EXPECT_EQ(run.err, expected);
    EXPECT_EQ(Hosts(), kOriginalHosts);
    EXPECT_EQ(BlockedBuiltins(), std::vector<std::string>{});
    EXPECT_EQ(BuiltinStatus("Badoo"), "7");
    EXPECT_TRUE(TempDirIsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliUnknownName,
    ::testing::ValuesIn(std::vector<UnknownCase>{
        {"OneUnknownAmongKnown", {"block", "facebook", "faceboo", "twitter"}, {"faceboo"}},
        {"PrefixIsNoMatch", {"block", "Face"}, {"Face"}},
        {"BlanksCount", {"block", " Facebook"}, {" Facebook"}},
        {"EmptyName", {"block", ""}, {""}},
        {"TwoUnknown", {"unblock", "nothing", "none"}, {"nothing", "none"}},
        {"UnblockUnknown", {"unblock", "myspace2"}, {"myspace2"}},
    }),
    [](const ::testing::TestParamInfo<UnknownCase>& info) { return std::string(info.param.label); });

using CliBlock = CliFixture;

TEST_F(CliBlock, NameOfACustomAndABuiltInNetworkMarksBoth) {
    CreateSettings();
    ASSERT_EQ(Run({"add", "facebook", "example.com"}).exitCode, 0);

    const CliRun run = Run({"block", "FaceBook"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    // The built-in row, then the custom row: it blocks the built-in table as well as its own list.
    EXPECT_EQ(Hosts(), HostsWithSection(TableLines("Facebook") + TableLines("Facebook") +
                                        LinesFor({"example.com", "www.example.com"})));
    EXPECT_EQ(BuiltinStatus("Facebook"), "1");
    EXPECT_EQ(CustomSites(), (Rows{{"Facebook", "1", "example.com"}}));
    const CliRun status = Run({"status"});
    EXPECT_NE(status.out.find("Facebook\tBlocked\n"), std::string::npos);
    EXPECT_EQ(status.out.substr(status.out.size() - std::string("YY\tNot Blocked\nFacebook\tBlocked\n").size()),
              "YY\tNot Blocked\nFacebook\tBlocked\n");

    const CliRun unblock = Run({"unblock", "facebook"});
    EXPECT_EQ(unblock.exitCode, 0);
    EXPECT_EQ(Hosts(), HostsWithSection(""));
    EXPECT_EQ(BuiltinStatus("Facebook"), "0");
    EXPECT_EQ(CustomSites(), (Rows{{"Facebook", "0", "example.com"}}));
}

TEST_F(CliBlock, CustomNetworksAreMarkedByNameAndBlockAllIncludesThem) {
    CreateSettings();
    ASSERT_EQ(Run({"add", "Work", "Mail.Example.org, chat.example.org"}).exitCode, 0);
    ASSERT_EQ(Run({"add", "play", "www.games.example"}).exitCode, 0);

    ASSERT_EQ(Run({"block", "WORK"}).exitCode, 0);
    EXPECT_EQ(Hosts(), HostsWithSection(LinesFor({"mail.example.org", "chat.example.org"})));
    EXPECT_EQ(CustomSites(), (Rows{{"Work", "1", "mail.example.org,chat.example.org"}, {"Play", "0", "www.games.example"}}));

    ASSERT_EQ(Run({"block", "--all"}).exitCode, 0);
    EXPECT_EQ(Hosts(), HostsWithSection(LinesOf(kListOrder) + LinesFor({"mail.example.org", "chat.example.org"}) +
                                        LinesFor({"www.games.example", "games.example"})));
    EXPECT_EQ(CustomSites(), (Rows{{"Work", "1", "mail.example.org,chat.example.org"}, {"Play", "1", "www.games.example"}}));
}

TEST_F(CliBlock, MissingHostsFileFailsWithTheWindowMessageAndStoresNothing) {
    CreateSettings();
    const CliRun run = RunBare({"--hosts", dir.File("no-hosts"), "--settings", settingsPath, "block", "facebook"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string(kMessageHostsNotFound) + "\n");
    EXPECT_FALSE(fs::exists(dir.File("no-hosts")));
    EXPECT_EQ(BuiltinStatus("Facebook"), "0");
}

TEST_F(CliBlock, SettingsFileThatCannotBeOpenedStopsBeforeTheHostsFileIsWritten) {
    // Something that exists but is no database: the window would go on with defaults,
    // which would wipe every block from the hosts file.
    fs::create_directory(settingsPath);
    WriteBytes(hostsPath, InNativeLineEnding(HostsWithSection(TableLines("Facebook"))));

    const CliRun run = Run({"unblock", "twitter"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "Unable to open Settings.db file to read saved settings. Please make sure the file is not open or used "
              "by another application\n\nIf nothing works, please delete the Settings.db file and launch the "
              "application again\n");
    EXPECT_EQ(Hosts(), HostsWithSection(TableLines("Facebook")));
}

#ifndef _WIN32  // running as another user
TEST_F(CliBlock, HostsFileTheUserMayNotWriteFailsWithTheWindowMessageAndLosesNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the program as an ordinary user";
    CreateSettings();
    ASSERT_EQ(Run({"block", "twitter"}).exitCode, 0);
    const std::string before = Hosts();

    // Everything readable by the ordinary user; only the temporary directory is writable.
    const std::string copy = dir.File("hushline-cli");
    fs::copy_file(HUSHLINE_CLI_EXECUTABLE, copy);
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(dir.File("tmp").c_str(), 01777), 0);
    ASSERT_EQ(::chmod(copy.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(hostsPath.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(settingsPath.c_str(), 0644), 0);
    CliProcess ordinary(copy);
    ordinary.SetEnvironment({"TMPDIR=" + dir.File("tmp")});
    ordinary.RunAs(65534, 65534);

    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"block", "facebook"}, std::vector<std::string>{"unblock", "--all"}}) {
        std::vector<std::string> args{"--hosts", hostsPath, "--settings", settingsPath};
        args.insert(args.end(), command.begin(), command.end());
        const CliRun run = ordinary.Run(args);
        EXPECT_EQ(run.exitCode, 1) << command[0];
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string(kMessageReplaceFailed) + "\n");
        EXPECT_EQ(Hosts(), before);
        EXPECT_EQ(BlockedBuiltins(), std::vector<std::string>{"Twitter"});
        EXPECT_TRUE(TempDirIsEmpty());
    }
}
#endif

}  // namespace
}  // namespace hushline::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/hosts/HostsRewrite.h"
#include "engine/MessageTexts.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/FileBytes.h"

namespace hushline::test {
namespace {

// Facebook, Mix and the custom network Forum blocked by the program itself.
class CliCheck : public CliFixture {
public:
    static std::string ForumLines() { return LinesFor({"forum.example", "www.forum.example"}); }
    static int LineCount(const std::string& lines) {
        int count = 0;
        for (const char c : lines) count += c == '\n' ? 1 : 0;
        return count;
    }

    void WriteHosts(const std::string& bytes) const { WriteBytes(hostsPath, InNativeLineEnding(bytes)); }
    void StoreBuiltinStatus(const std::string& name, int status) const { SetBuiltinStatus(name, status); }
    // The hosts file as the last rewrite wrote it.
    const std::string& Written() const { return written; }

protected:
    void SetUp() override {
        CreateSettings();
        ASSERT_EQ(Run({"add", "Forum", "forum.example"}).exitCode, 0);
        ASSERT_EQ(Run({"block", "facebook", "mix", "forum"}).exitCode, 0);
        written = Hosts();
        ASSERT_EQ(written, HostsWithSection(LinesOf({"Facebook", "Mix"}) + ForumLines()));
    }

    std::string written;
};

struct CheckCase {
    const char* label;
    // What someone else did to the hosts file or settings.db after the rewrite.
    std::function<void(CliCheck&)> change;
    int exitCode;
    // What "check" prints; HOSTS stands for the hosts file's path.
    std::string out;
    // The built-in networks whose lines "apply" writes afterwards, with Forum's.
    std::vector<std::string> applied;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.label; }

class CliCheckCases : public CliCheck, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CliCheckCases, TellsWhatDisagreesAndApplyPutsItRight) {
    const CheckCase& c = GetParam();
    c.change(*this);
    const CliRun check = Run({"check"});
    std::string expected = c.out;
    const std::size_t at = expected.find("HOSTS");
    if (at != std::string::npos) expected.replace(at, 5, hostsPath);
    EXPECT_EQ(check.exitCode, c.exitCode);
    EXPECT_EQ(check.out, expected);
    EXPECT_EQ(check.err, "");

    const CliRun apply = Run({"apply"});
    EXPECT_EQ(apply.exitCode, 0) << apply.err;
    EXPECT_EQ(apply.out, "");
    EXPECT_EQ(Hosts(), HostsWithSection(LinesOf(c.applied) + ForumLines()));
    EXPECT_TRUE(TempDirIsEmpty());
    const CliRun again = Run({"check"});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, "");
}

// How many lines a network has in the section: one per host, and on Linux its IPv6 line too.
const std::string kFacebookLines = std::to_string(CliCheck::LineCount(CliFixture::TableLines("Facebook")));
const std::string kMixLines = std::to_string(CliCheck::LineCount(CliFixture::TableLines("Mix")));
const std::string kForumLines = std::to_string(CliCheck::LineCount(CliCheck::ForumLines()));

INSTANTIATE_TEST_SUITE_P(
    Cases, CliCheckCases,
    ::testing::ValuesIn(std::vector<CheckCase>{
        {"Agreeing", [](CliCheck&) {}, 0, "", {"Facebook", "Mix"}},
        {"SectionRemovedByHand",
         [](CliCheck& t) { t.WriteHosts(kOriginalHosts); },
         1,
         "The hosts file HOSTS has no Hushline section.\n"
         "Facebook: Blocked in settings.db, but " +
             kFacebookLines + " of its " + kFacebookLines +
             " lines are missing from the hosts file.\n"
             "Mix: Blocked in settings.db, but " + kMixLines + " of its " + kMixLines +
             " lines are missing from the hosts file.\n"
             "Forum: Blocked in settings.db, but " + kForumLines + " of its " + kForumLines +
             " lines are missing from the hosts file.\n",
         {"Facebook", "Mix"}},
        {"OneNetworksLinesRemoved",
         [](CliCheck& t) {
             std::string hosts = t.Written();
             const std::string mix = CliFixture::TableLines("Mix");
             hosts.erase(hosts.find(mix), mix.size());
             t.WriteHosts(hosts);
         },
         1,
         "Mix: Blocked in settings.db, but " + kMixLines + " of its " + kMixLines +
             " lines are missing from the hosts file.\n",
         {"Facebook", "Mix"}},
        {"LinesOfANetworkStoredAsNotBlocked",
         [](CliCheck& t) { t.StoreBuiltinStatus("Mix", 0); },
         1,
         "Mix: Not Blocked in settings.db, but " + kMixLines + " of its " + kMixLines +
             " lines are in the hosts file.\n",
         {"Facebook"}},
    }),
    [](const auto& info) { return std::string(info.param.label); });

using CliCheckFresh = CliFixture;

TEST_F(CliCheckFresh, AHostsFileWithoutSectionAndNothingBlockedAgrees) {
    CreateSettings();
    const CliRun run = Run({"check"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Hosts(), kOriginalHosts) << "check never writes";
}

TEST_F(CliCheck, ApplyRestoresTheSectionByteForByteAsTheLastRewriteWroteIt) {
    WriteHosts(kOriginalHosts);
    const CliRun run = Run({"apply"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Hosts(), written);
    // The stored statuses stay as they were.
    EXPECT_EQ(BlockedBuiltins(), (std::vector<std::string>{"Facebook", "Mix"}));
    EXPECT_EQ(CustomSites(), (Rows{{"Forum", "1", "forum.example"}}));
    // Applying again changes nothing.
    ASSERT_EQ(Run({"apply"}).exitCode, 0);
    EXPECT_EQ(Hosts(), written);
}

TEST_F(CliCheck, AMissingHostsFileIsAnErrorForBoth) {
    std::remove(hostsPath.c_str());
    for (const char* command : {"check", "apply"}) {
        const CliRun run = Run({command});
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_EQ(run.out, "") << command;
        EXPECT_NE(run.err.find(kMessageHostsNotFound), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace hushline::test

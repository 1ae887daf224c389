// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/hosts/BlockCheck.h"
#include "engine/hosts/HostLines.h"
#include "engine/hosts/HostsRewrite.h"
#include "engine/hosts/HostsSection.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/FileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RewriteRows.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Checks how a hosts file is compared with the stored block status of each network. The table
// cases share one path: a model with known statuses is written to a temporary hosts file by the
// real rewrite, the text is edited, and the comparison's result is flattened to a string and
// matched with the expected one. The remaining tests write the hosts file by hand, to cover a file
// without a section, Windows line endings without IPv6 lines, and a file that is absent or can't
// be read.
const std::string kUser = "127.0.0.1 localhost\n";

// The result in a form a table can hold: one line per finding.
std::string Describe(const BlockCheck::Result& result) {
    std::string text;
    switch (result.outcome) {
        case BlockCheck::Outcome::Agree: text += "agree\n"; break;
        case BlockCheck::Outcome::Disagree: text += "disagree\n"; break;
        // These two outcomes return at once, so a file that gave no answer never shows findings.
        case BlockCheck::Outcome::HostsNotFound: return "not found\n";
        case BlockCheck::Outcome::HostsUnreadable: return "unreadable\n";
    }
    if (result.sectionMissing) text += "no section\n";
    // The count means missing lines for a network stored as blocked and present lines for one
    // stored as not blocked: "Mix missing 1/6" has five lines left, "Tinder present 2/8" has two
    // too many.
    for (const BlockCheck::Mismatch& m : result.mismatches)
        text += m.name + (m.storedBlocked ? " missing " : " present ") + std::to_string(m.lines) + "/" +
                std::to_string(m.totalLines) + "\n";
    return text;
}

// Removes every line of the text that equals `line`.
void DropLine(std::string& text, const std::string& line) {
    for (std::size_t at = text.find("\n" + line + "\n"); at != std::string::npos; at = text.find("\n" + line + "\n"))
        text.erase(at, line.size() + 1);
}

struct CheckCase {
    const char* label;
    std::function<void(std::string&)> edit;  // what happened to the file after the rewrite
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.label; }

// Facebook, Mix and the custom network Forum blocked, the custom network Shop (whose hosts
// are Mix's too) and everything else not; the hosts file as the rewrite left it, then
// edited by someone else.
class BlockCheckCases : public ::testing::TestWithParam<CheckCase> {};

TEST_P(BlockCheckCases, ComparesNetworkByNetwork) {
    // Totals such as 134 for Facebook count an IPv4 and an IPv6 line per host; with IPv4 lines
    // alone it would be 67.
    if (!HostLines::PlatformWritesIpv6Lines()) GTEST_SKIP() << "the table counts this platform's IPv6 lines";
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    WriteBytes(paths.hostsFile, kUser);
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    model->AddCustom("Forum", "forum.example", 1);
    // Shop is stored as not blocked while Mix's lines cover its host. The expected "agree" of the
    // unedited file shows that such shared lines are no finding against Shop.
    model->AddCustom("Shop", "mix.com", 0);
    model->builtinStatus[model->FindBuiltin("Facebook")] = 1;
    model->builtinStatus[model->FindBuiltin("Mix")] = 1;
    MemoryNetworkRows rows;
    RefreshStatusList(rows, *model);
    // The edits search for lines this rewrite puts in, so a case can't go on without it.
    ASSERT_TRUE(test::RewriteRows(rows, *model, paths, LineEnding::Lf) == RewriteOutcome::Written);
    std::string hosts = ReadBytes(paths.hostsFile);
    GetParam().edit(hosts);
    WriteBytes(paths.hostsFile, hosts);

    EXPECT_EQ(Describe(BlockCheck(FileSystem::Default(), LineEnding::Lf).Compare(paths.hostsFile, *model)),
              GetParam().expected);
}

// The labels become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BlockCheckCases,
    ::testing::ValuesIn(std::vector<CheckCase>{
        {"AsTheRewriteLeftIt", [](std::string&) {}, "agree\n"},
        {"SectionRemovedByHand", [](std::string& h) { h = kUser; },
         "disagree\nno section\nFacebook missing 134/134\nMix missing 6/6\nForum missing 4/4\n"},
        {"OneNetworksLinesRemoved",
         [](std::string& h) {
             // Three hosts with two addresses each make the six lines of Mix.
             for (const char* host : {"www.mix.com", "mix.com", "stumbleupon.com"}) {
                 DropLine(h, std::string("0.0.0.0 ") + host);
                 DropLine(h, std::string(":: ") + host);
             }
         },
         "disagree\nMix missing 6/6\n"},
        {"OneLineRemoved", [](std::string& h) { DropLine(h, ":: forum.example"); }, "disagree\nForum missing 1/4\n"},
        // An earlier version wrote IPv4 lines only: IPv6 lookups pass.
        {"IPv6LinesMissing",
         [](std::string& h) {
             std::string kept;
             std::size_t at = 0;
             while (at < h.size()) {
                 // The last line may end without a newline; it then runs to the end of the text
                 // and is kept like the others.
                 std::size_t end = h.find('\n', at);
                 end = end == std::string::npos ? h.size() : end + 1;
                 // The trailing space in the prefix matters: a line such as "::1 localhost" is not
                 // a block line and stays.
                 if (h.compare(at, 3, ":: ") != 0) kept += h.substr(at, end - at);
                 at = end;
             }
             h = kept;
         },
         "disagree\nFacebook missing 67/134\nMix missing 3/6\nForum missing 2/4\n"},
        {"LinesOfANetworkNotBlocked",
         [](std::string& h) {
             // The search stops at the newline before Facebook's line, so one further is the start
             // of that line, inside the section. The capital in "Tinder.com" checks that host
             // names match whatever their case.
             h.insert(h.find("\n0.0.0.0 www.facebook.com") + 1, "0.0.0.0 www.tinder.com\n:: Tinder.com\n");
         },
         "disagree\nTinder present 2/8\n"},
        // Hushline's line form, or several hosts after one address with a comment.
        {"LinesOfANetworkNotBlockedInAnotherForm",
         [](std::string& h) {
             // One line naming two hosts counts as two, hence 2/8 again; the tab, the double space
             // and the trailing comment must not disturb the split.
             h.insert(h.find("\n0.0.0.0 www.facebook.com") + 1, "0.0.0.0\twww.tinder.com  tinder.com # by hand\n");
         },
         "disagree\nTinder present 2/8\n"},
        {"LinesOutsideTheSectionCountForNothing",
         [](std::string& h) {
             h = "0.0.0.0 www.tinder.com\n:: www.tinder.com\n" + h;
             // The line leaves the section and comes back ahead of it, where it doesn't make up
             // for the loss: Mix still lacks one of six.
             DropLine(h, ":: stumbleupon.com");
             h.insert(0, ":: stumbleupon.com\n");
         },
         "disagree\nMix missing 1/6\n"},
        {"AnotherAddressIsNotABlock",
         [](std::string& h) { h.insert(h.find("\n0.0.0.0 www.facebook.com") + 1, "127.0.0.1 www.tinder.com\n"); },
         "agree\n"},
        {"TwoSectionsCountTogether",
         [](std::string& h) {
             // Forum has three lines in the first section and the fourth in the second, so it is
             // complete only when both are added up.
             DropLine(h, ":: forum.example");
             h += std::string("\n") + HostsSection::kStartMarker + "\n:: forum.example\n" + HostsSection::kEndMarker;
         },
         "agree\n"},
        {"StartMarkerWithoutEnd",
         [](std::string& h) {
             // Cutting from the end marker on leaves the section open, and the line appended next
             // still counts as part of it: a section without an end runs to the end of the file.
             h.erase(h.find(HostsSection::kEndMarker));
             h += "0.0.0.0 www.tinder.com\n";
         },
         "disagree\nTinder present 1/8\n"},
    }),
    [](const auto& info) { return std::string(info.param.label); });

TEST(BlockCheck, NoSectionAndNothingBlockedAgree) {
    test::TempDir dir;
    const std::string hosts = dir.File("hosts");
    // The Tinder line stands outside any section, so it is not reported even though Tinder is
    // stored as not blocked.
    WriteBytes(hosts, kUser + "0.0.0.0 www.tinder.com\n");
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    model->AddCustom("Forum", "forum.example", 0);
    EXPECT_EQ(Describe(BlockCheck(FileSystem::Default()).Compare(hosts, *model)), "agree\n");
    // Once something is stored as blocked, the missing section is a finding of its own.
    model->SetCustomStatus("Forum", 1);
    EXPECT_EQ(Describe(BlockCheck(FileSystem::Default(), LineEnding::Lf, false).Compare(hosts, *model)),
              "disagree\nno section\nForum missing 2/2\n");
}

TEST(BlockCheck, WindowsLinesNeedNoIpv6Counterpart) {
    test::TempDir dir;
    const std::string hosts = dir.File("hosts");
    // The section is written by hand with CRLF endings, blank lines inside it and no newline after
    // the end marker.
    WriteBytes(hosts, "127.0.0.1 localhost\r\n\r\n" + std::string(HostsSection::kStartMarker) +
                          "\r\n\r\n0.0.0.0 forum.example\r\n0.0.0.0 www.forum.example\r\n\r\n" +
                          HostsSection::kEndMarker);
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    model->AddCustom("Forum", "forum.example", 1);
    EXPECT_EQ(Describe(BlockCheck(FileSystem::Default(), LineEnding::CrLf, false).Compare(hosts, *model)), "agree\n");
    // The same file, now with IPv6 lines expected: the two IPv4 lines are still recognised despite
    // their carriage returns, and only the other two of four are missing.
    EXPECT_EQ(Describe(BlockCheck(FileSystem::Default(), LineEnding::Lf, true).Compare(hosts, *model)),
              "disagree\nForum missing 2/4\n");
}

TEST(BlockCheck, AMissingOrUnreadableHostsFileIsNoAnswer) {
    test::TempDir dir;
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    // Nothing is stored as blocked here, yet the result must not be "agree", since no file was
    // compared.
    EXPECT_EQ(Describe(BlockCheck(FileSystem::Default()).Compare(dir.File("missing"), *model)), "not found\n");
    // The path of the folder itself exists but can't be read as a file, which tells unreadable
    // from not found without changing permissions.
    EXPECT_EQ(Describe(BlockCheck(FileSystem::Default()).Compare(dir.Path(), *model)), "unreadable\n");
}

}  // namespace
}  // namespace hushline

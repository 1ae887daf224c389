// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/hosts/HostLines.h"
#include "engine/hosts/HostsRewrite.h"
#include "engine/hosts/HostsSection.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/StatusRefresh.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RewriteRows.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

// Checks the text that blocking puts into the hosts file, first as strings and then as a whole
// file. The plain tests call HostLines directly, for the lines of given hosts and for the hosts of
// one network. The table-driven test goes the longer way: it sets statuses in a NetworkModel,
// fills the list rows from it, runs a rewrite on a temporary hosts file and compares every byte.
// The IPv6 choice is a parameter in the direct calls but the platform's own in the table, so the
// table is skipped where no IPv6 lines are written.
TEST(HostLines, LinuxWritesIpv6LinesAndTheLinesFollowTheRule) {
#ifdef __linux__
    EXPECT_TRUE(HostLines::PlatformWritesIpv6Lines());
#endif
    EXPECT_EQ(HostLines::Lines({"a.example", "www.a.example"}, true),
              "\n0.0.0.0 a.example\n:: a.example\n0.0.0.0 www.a.example\n:: www.a.example");
    // Windows keeps its single lines.
    EXPECT_EQ(HostLines::Lines({"a.example", "www.a.example"}, false), "\n0.0.0.0 a.example\n0.0.0.0 www.a.example");
    // With no hosts there is not even a line break, because each line brings its own break in
    // front of it.
    EXPECT_EQ(HostLines::Lines({}, true), "");
}

TEST(HostLines, ANetworksHostsAreItsCatalogueTableThenItsOwnList) {
    EXPECT_EQ(HostLines::HostsOf("Mix", false, "12"),
              (std::vector<std::string>{"www.mix.com", "mix.com", "stumbleupon.com"}));
    // The key of a built-in row is its catalogue index, never a website list.
    EXPECT_EQ(HostLines::HostsOf("mIX", false, "mix.example"), HostLines::HostsOf("Mix", false, ""));
    EXPECT_EQ(
        HostLines::HostsOf("Mix", true, "Mix.Example"),
        (std::vector<std::string>{"www.mix.com", "mix.com", "stumbleupon.com", "mix.example", "www.mix.example"}));
    EXPECT_EQ(HostLines::HostsOf("Forum", true, "www.forum.example,cdn.forum.example"),
              (std::vector<std::string>{"www.forum.example", "cdn.forum.example", "forum.example"}));
    // A name that is neither in the catalogue nor custom gives an empty list.
    EXPECT_TRUE(HostLines::HostsOf("Nobody", false, "").empty());
}

struct SectionCase {
    const char* label;
    std::vector<std::string> blocked;                         // built-in networks
    std::vector<std::pair<std::string, std::string>> custom;  // blocked custom networks
    LineEnding ending;
    const char* section;  // everything the rewrite appends to "127.0.0.1 localhost\n"
};

// GoogleTest finds this overload by its parameter type and prints the label in messages about a
// case.
void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.label; }

class SectionBytes : public ::testing::TestWithParam<SectionCase> {};

// The whole file, byte for byte, after one rewrite of a one-line hosts file.
TEST_P(SectionBytes, AreExactlyTheMarkersAndTheLinesOfEveryHost) {
    if (!HostLines::PlatformWritesIpv6Lines()) GTEST_SKIP() << "the table holds this platform's IPv6 lines";
    const SectionCase& c = GetParam();
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    // A CR LF rewrite also turns bare LF breaks into CR LF, so the starting line must already end
    // that way for the comparison below to find it unchanged.
    const std::string userLines = c.ending == LineEnding::CrLf ? "127.0.0.1 localhost\r\n" : "127.0.0.1 localhost\n";
    test::WriteBytes(paths.hostsFile, userLines);
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    for (const auto& [name, list] : c.custom) model->AddCustom(name.c_str(), list.c_str(), 1);
    // Statuses are stored by catalogue index, so the order of names in a case has no effect on the
    // order of the lines.
    for (const std::string& name : c.blocked) model->builtinStatus[model->FindBuiltin(name.c_str())] = 1;
    MemoryNetworkRows rows;
    // The rows are filled from the model, so this has to come after every status and custom
    // network is set.
    RefreshStatusList(rows, *model);
    ASSERT_TRUE(test::RewriteRows(rows, *model, paths, c.ending) == RewriteOutcome::Written);
    EXPECT_EQ(test::ReadBytes(paths.hostsFile), userLines + c.section);
}

// Macros rather than constants, because the table joins them to neighbouring string literals at
// compile time. Spelling the markers out here also makes a changed marker fail the test.
#define START "# ***** Tessaly Hushline Start (DO NOT REMOVE) ***** #"
#define END "# ***** Tessaly Hushline End (DO NOT REMOVE) ***** #"

// After the start marker comes one break, then the host lines, then two breaks and the end marker
// with nothing behind it. "Nothing" therefore shows three breaks in a row. The labels become test
// names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, SectionBytes,
    ::testing::ValuesIn(std::vector<SectionCase>{
        {"Nothing", {}, {}, LineEnding::Lf, "\n" START "\n\n\n" END},
        {"BuiltIn",
         {"Mix"},
         {},
         LineEnding::Lf,
         "\n" START "\n\n0.0.0.0 www.mix.com\n:: www.mix.com\n0.0.0.0 mix.com\n:: mix.com\n0.0.0.0 stumbleupon.com\n"
         ":: stumbleupon.com\n\n" END},
        {"BuiltInCrLf",
         {"Mix"},
         {},
         LineEnding::CrLf,
         "\r\n" START "\r\n\r\n0.0.0.0 www.mix.com\r\n:: www.mix.com\r\n0.0.0.0 mix.com\r\n:: mix.com\r\n"
         "0.0.0.0 stumbleupon.com\r\n:: stumbleupon.com\r\n\r\n" END},
        {"Custom",
         {},
         {{"Forum", "www.forum.example,cdn.forum.example"}},
         LineEnding::Lf,
         "\n" START "\n\n0.0.0.0 www.forum.example\n:: www.forum.example\n0.0.0.0 cdn.forum.example\n"
         ":: cdn.forum.example\n0.0.0.0 forum.example\n:: forum.example\n\n" END},
        {"TwoCustomCrLf",
         {},
         {{"Ab", "a.b"}, {"Shop", "shop.example"}},
         LineEnding::CrLf,
         "\r\n" START "\r\n\r\n0.0.0.0 a.b\r\n:: a.b\r\n0.0.0.0 www.a.b\r\n:: www.a.b\r\n0.0.0.0 shop.example\r\n"
         ":: shop.example\r\n0.0.0.0 www.shop.example\r\n:: www.shop.example\r\n\r\n" END},
        // A custom network named like a built-in one: the table, then its own hosts.
        {"CustomNamedLikeABuiltIn",
         {},
         {{"Mix", "mix.example"}},
         LineEnding::Lf,
         "\n" START "\n\n0.0.0.0 www.mix.com\n:: www.mix.com\n0.0.0.0 mix.com\n:: mix.com\n0.0.0.0 stumbleupon.com\n"
         ":: stumbleupon.com\n0.0.0.0 mix.example\n:: mix.example\n0.0.0.0 www.mix.example\n:: "
         "www.mix.example\n\n" END},
        // Built-in rows in list order (Mix before Tinder), then custom ones.
        {"BuiltInsThenCustom",
         {"Tinder", "Mix"},
         {{"Zed", "zed.example"}},
         LineEnding::Lf,
         "\n" START "\n\n0.0.0.0 www.mix.com\n:: www.mix.com\n0.0.0.0 mix.com\n:: mix.com\n0.0.0.0 stumbleupon.com\n"
         ":: stumbleupon.com\n0.0.0.0 www.tinder.com\n:: www.tinder.com\n0.0.0.0 tinder.com\n:: tinder.com\n"
         "0.0.0.0 api.gotinder.com\n:: api.gotinder.com\n0.0.0.0 images-ssl.gotinder.com\n"
         ":: images-ssl.gotinder.com\n"
         "0.0.0.0 zed.example\n:: zed.example\n0.0.0.0 www.zed.example\n:: www.zed.example\n\n" END},
    }),
    [](const auto& info) { return std::string(info.param.label); });

#undef START
#undef END

}  // namespace
}  // namespace hushline

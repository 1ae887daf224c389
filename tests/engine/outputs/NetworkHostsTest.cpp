// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>

#include "engine/networks/Catalogue.h"
#include "engine/hosts/HostLines.h"
#include "engine/hosts/HostsRewrite.h"
#include "engine/hosts/HostsSection.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/outputs/NetworkHosts.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/FileSystem.h"
#include "tests/support/FakeNetworkStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

using Hosts = std::vector<std::string>;

bool HasControlByte(const std::string& host) {
    for (const char c : host)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

// The host names of "0.0.0.0 HOST" lines, in order; other lines (an IPv6 line for each,
// on platforms that write them) are not looked at.
Hosts ZeroAddressHosts(const std::string& lines) {
    Hosts hosts;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("0.0.0.0 ", 0) == 0) hosts.push_back(line.substr(8));
    return hosts;
}

Hosts TableHosts(const char* network) {
    Hosts hosts;
    const HostTable table = Catalogue::TableFor(network);
    for (int i = 0; i < table.count; ++i) hosts.push_back(std::string(table.entries[i]));
    return hosts;
}

Hosts Join(std::initializer_list<Hosts> parts) {
    Hosts all;
    for (const Hosts& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The website lists of the rewrite's own table and a few more: the names the hosts file
// gets from a list and the names its exports get must never differ.
const char* const kWebsiteLists[] = {
    "www.h.com,k.com,h.com",
    "www.h.com,h.com,k.com",
    "a.com,www.b.com",
    "www.a.com,www.b.com",
    "h.com,sub.h.com",
    "a.b.com,c.com",
    "Upper.COM,CDN.Upper.com",
    "2,a.b",
    ",,x.org,, ,y.org",
    "www.",
    "",
    "evil.example\n6.6.6.6 bank.example,ok.example",
    "a.example,b\tc.example",
    ".lead.example,x.org",
    "www.x.org,x.org",
    "x.org,www.x.org,x.org,",
};

TEST(NetworkHostsWebsiteList, NamesTheSameHostsAsTheHostsFileLines) {
    for (const char* list : kWebsiteLists) {
        Hosts writable;
        for (const std::string& host : HostLines::CustomHosts(list))
            if (!HasControlByte(host)) writable.push_back(host);
        EXPECT_EQ(writable, ZeroAddressHosts(HostLines::ForNetwork("Intranet", true, list, false))) << list;
    }
    // Names that no DNS server takes are still hosts-file names; the exports judge them.
    EXPECT_EQ(HostLines::CustomHosts("2,a.b"), (Hosts{"2", "a.b", "www.2"}));
    EXPECT_EQ(HostLines::CustomHosts("www."), (Hosts{"www."}));
    EXPECT_EQ(HostLines::CustomHosts("a.example,b\tc.example"), (Hosts{"a.example", "b\tc.example", "www.a.example"}));
    EXPECT_EQ(HostLines::CustomHosts(""), Hosts{});
}

TEST(NetworkHostsOfNetwork, BuiltInTablesCustomListsAndCustomNetworksNamedLikeBuiltInOnes) {
    // Twitter's table holds one host twice; a single network keeps repetitions.
    const Hosts twitter = HostLines::HostsOf("Twitter", false, "");
    EXPECT_EQ(twitter, TableHosts("Twitter"));
    EXPECT_EQ(std::count(twitter.begin(), twitter.end(), "api.twitter.com"), 2);
    EXPECT_EQ(twitter.front(), "www.twitter.com");
    // Catalogue names are matched ignoring case.
    EXPECT_EQ(HostLines::HostsOf("tinder", false, ""), TableHosts("Tinder"));
    EXPECT_EQ(HostLines::HostsOf("Forum", true, "forum.example"), (Hosts{"forum.example", "www.forum.example"}));
    EXPECT_EQ(HostLines::HostsOf("MIX", true, "fb.example"),
              Join({TableHosts("Mix"), {"fb.example", "www.fb.example"}}));
    // A built-in row's key is its catalogue index, never a website list.
    EXPECT_EQ(HostLines::HostsOf("Mix", false, "17"), TableHosts("Mix"));
    EXPECT_EQ(HostLines::HostsOf("Nowhere", false, ""), Hosts{});
}

class NetworkHostsOfRows : public ::testing::Test {
protected:
    void SetUp() override {
        model->InitCatalogue();
        model->builtinStatus[model->FindBuiltin("Twitter")] = 1;
        model->builtinStatus[model->FindBuiltin("Mix")] = 1;
        model->AddCustom("Forum", "www.forum.example,forum.example", 1);
        model->AddCustom("Mix", "stumbleupon.com,extra.example", 1);  // shares the built-in's name and a host
        model->AddCustom("Quiet", "quiet.example", 0);
        RefreshStatusList(rows, *model);
    }

    std::unique_ptr<NetworkModel> model = std::make_unique<NetworkModel>();
    MemoryNetworkRows rows;
};

TEST_F(NetworkHostsOfRows, BlockedRowsInListOrderEachHostOnce) {
    Hosts twitter = TableHosts("Twitter");
    twitter.pop_back();  // its second api.twitter.com
    const Hosts expected = Join(
        {TableHosts("Mix"), twitter, {"www.forum.example", "forum.example"}, {"extra.example", "www.stumbleupon.com"}});
    EXPECT_EQ(NetworkHosts::OfRows(rows, NetworkHosts::Networks::Blocked), expected);
}

TEST_F(NetworkHostsOfRows, AllRowsTakesEveryNetworkAndStillEachHostOnce) {
    const Hosts all = NetworkHosts::OfRows(rows, NetworkHosts::Networks::All);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size());
    // The first row is Badoo's (the list is sorted by name), the last the unblocked custom one.
    EXPECT_EQ(all.front(), TableHosts("Badoo").front());
    EXPECT_EQ(all.back(), "www.quiet.example");
    for (int i = 0; i < Catalogue::kCount; ++i)
        for (const std::string& host : TableHosts(Catalogue::Name(i)))
            EXPECT_NE(std::find(all.begin(), all.end(), host), all.end()) << host;
}

TEST_F(NetworkHostsOfRows, APendingStatusDecidesOverTheCurrentOne) {
    for (int row = 0; row < rows.RowCount(); ++row) {
        const std::string name = rows.Cell(row, kColumnName);
        if (name == " Quiet") rows.SetCell(row, kColumnPending, kStatusBlocked);
        if (name == " Twitter" || name == " Forum" || name == " Mix")
            rows.SetCell(row, kColumnPending, kStatusNotBlocked);
    }
    EXPECT_EQ(NetworkHosts::OfRows(rows, NetworkHosts::Networks::Blocked),
              (Hosts{"quiet.example", "www.quiet.example"}));
}

TEST_F(NetworkHostsOfRows, AreTheHostsOfTheSectionTheRewriteWrites) {
    model->AddCustom("Odd", "2,.lead.example,a.b", 1);
    RefreshStatusList(rows, *model);
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    test::WriteBytes(paths.hostsFile, "127.0.0.1 localhost\n");
    test::FakeNetworkStore store;
    HostsRewrite rewrite(FileSystem::Default(), store, paths, LineEnding::Lf);
    std::vector<NetworkRow> values = NetworkRow::TakeAll(rows);
    ASSERT_EQ(rewrite.ApplyBlocking(values, *model, StatusSaving::Store), RewriteOutcome::Written);

    const std::string hostsFile = test::ReadBytes(paths.hostsFile);
    const std::size_t start = hostsFile.find(HostsSection::kStartMarker);
    ASSERT_NE(start, std::string::npos);
    Hosts unique;
    for (const std::string& host : ZeroAddressHosts(hostsFile.substr(start)))
        if (std::find(unique.begin(), unique.end(), host) == unique.end()) unique.push_back(host);
    EXPECT_EQ(NetworkHosts::OfRows(rows, NetworkHosts::Networks::Blocked), unique);
}

}  // namespace
}  // namespace hushline

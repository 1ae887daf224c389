// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/hosts/HostLines.h"
#include "engine/networks/NetworkRows.h"
#include "engine/browsers/BrowserBlockList.h"

namespace hushline {
namespace {

NetworkRow Builtin(const char* name, int index, const char* status = kStatusBlocked) {
    NetworkRow row;
    row.name = name;
    row.status = status;
    row.key = std::to_string(index);
    return row;
}

NetworkRow Custom(const char* name, const char* list, const char* status = kStatusBlocked) {
    NetworkRow row;
    row.name = name;
    row.status = status;
    row.key = list;
    row.custom = true;
    return row;
}

using Entry = BrowserBlockList::Entry;

TEST(BrowserBlockList, ABuiltInNetworkCoversItsOwnDomainsAndLeavesTheHostsFilesNamesToIt) {
    const BrowserBlockList list = BrowserBlockList::ForRows({Builtin("YouTube", 2), Builtin("Facebook", 0, kStatusNotBlocked)});
    // Its hosts under shared domains (youtubei.googleapis.com, yt3.ggpht.com) are the hosts
    // file's alone.
    const std::vector<Entry> expected = {{"youtube.com", true}, {"youtu.be", true},
                                         {"youtube-nocookie.com", true}, {"ytimg.com", true}};
    EXPECT_EQ(list.Entries(), expected);
    EXPECT_EQ(list.ChromiumFilters(), (std::vector<std::string>{"youtube.com", "youtu.be", "youtube-nocookie.com", "ytimg.com"}));
    EXPECT_EQ(list.FirefoxPatterns().front(), "*://*.youtube.com/*");

    // Every name of its table under its own domains is an exception, in the table's order.
    std::vector<std::string> underOwnDomains;
    for (const std::string& host : HostLines::HostsOf("YouTube", false, "")) {
        for (const Entry& entry : expected)
            if (host == entry.host || host.ends_with("." + entry.host)) underOwnDomains.push_back(host);
    }
    ASSERT_FALSE(underOwnDomains.empty());
    EXPECT_EQ(list.Exceptions(), underOwnDomains);
    EXPECT_EQ(list.ChromiumAllowFilters().front(), "." + underOwnDomains.front());
    EXPECT_EQ(list.FirefoxExceptionPatterns().front(), "*://" + underOwnDomains.front() + "/*");
    EXPECT_EQ(BrowserBlockList::ForRows({Builtin("Reddit", 7)}).Exceptions(),
              (std::vector<std::string>{"www.reddit.com", "reddit.com", "old.reddit.com", "oauth.reddit.com", "redd.it",
                                        "i.redd.it"}));
}

TEST(BrowserBlockList, PendingMarksCountAndNothingBlockedGivesNoEntry) {
    NetworkRow pending = Builtin("Reddit", 7, kStatusNotBlocked);
    pending.pending = kStatusBlocked;
    NetworkRow lifting = Builtin("Twitter", 1);
    lifting.pending = kStatusNotBlocked;
    const BrowserBlockList list = BrowserBlockList::ForRows({pending, lifting});
    EXPECT_EQ(list.Entries(), (std::vector<Entry>{{"reddit.com", true}, {"redd.it", true}}));
    EXPECT_TRUE(BrowserBlockList::ForRows({Builtin("Reddit", 7, kStatusNotBlocked)}).Entries().empty());
}

TEST(BrowserBlockList, ACustomListCoversEachPlainHostWithItsSubDomainsOnce) {
    struct Case {
        const char* list;
        std::vector<Entry> expected;
    } const cases[] = {
        {"games.example,chat.games.example", {{"games.example", true}}},
        {"chat.games.example,games.example", {{"games.example", true}}},
        {"example.org", {{"example.org", true}}},  // its "www." counterpart lies under it
        // Tokens that would widen an entry, or name no host, are left out.
        {"*,example.com/path,*.example.net,exa mple.org,ok.example", {{"ok.example", true}}},
        {"-bad.example,bad-.example,under_score.example,x..example,2,localhost", {}},
        {"10.1.2.3,10.1.2.999,example.123", {{"10.1.2.3", false}}},
        // A blocked built-in network's domain covers the custom host already.
        {"m.reddit.com", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        std::vector<NetworkRow> rows = {Custom("Mine", c.list)};
        if (std::string(c.list) == "m.reddit.com") rows.insert(rows.begin(), Builtin("Reddit", 7));
        std::vector<Entry> entries = BrowserBlockList::ForRows(rows).Entries();
        if (!rows.front().custom) entries.erase(entries.begin(), entries.begin() + 2);
        EXPECT_EQ(entries, c.expected);
    }
}

TEST(BrowserBlockList, TheHostsOfACustomListAreExceptionsAndAnAddressStaysAnEntry) {
    struct Case {
        const char* list;
        std::vector<std::string> exceptions;
    } const cases[] = {
        {"games.example,chat.games.example", {"games.example", "chat.games.example", "www.games.example"}},
        {"www.example.org", {"www.example.org", "example.org"}},
        // No hosts line refuses an address, and a token that is no plain host name is in
        // the hosts file but under no entry.
        {"10.1.2.3,ok.example", {"ok.example"}},
        {"*.example.net,ok.example", {"ok.example"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(BrowserBlockList::ForRows({Custom("Mine", c.list)}).Exceptions(), c.exceptions);
    }
    EXPECT_EQ(BrowserBlockList::ForRows({Custom("Mine", "10.1.2.3")}).Entries(), (std::vector<Entry>{{"10.1.2.3", false}}));
    EXPECT_TRUE(BrowserBlockList::ForRows({Custom("Mine", "10.1.2.3")}).Exceptions().empty());
}

TEST(BrowserBlockList, ACustomNetworkNamedLikeABuiltInOneCoversThatOneToo) {
    const BrowserBlockList list = BrowserBlockList::ForRows({Custom("reddit", "mine.example")});
    EXPECT_EQ(list.Entries(),
              (std::vector<Entry>{{"reddit.com", true}, {"redd.it", true}, {"mine.example", true}}));
}

TEST(BrowserBlockList, EntriesPastWhatTheBrowsersTakeAreCountedAndDropped) {
    std::vector<NetworkRow> rows;
    for (int network = 0; network < 11; ++network) {
        std::string list;
        for (int host = 0; host < 100; ++host)
            list += (host == 0 ? "" : ",") + std::string("h") + std::to_string(host) + ".n" + std::to_string(network) + ".example";
        rows.push_back(Custom(("N" + std::to_string(network)).c_str(), list.c_str()));
    }
    const BrowserBlockList list = BrowserBlockList::ForRows(rows);
    EXPECT_EQ(list.Entries().size(), BrowserBlockList::kMaxEntries);
    EXPECT_EQ(list.LeftOut(), 1100 - BrowserBlockList::kMaxEntries);
    EXPECT_EQ(list.Entries().front().host, "h0.n0.example");
}

}  // namespace
}  // namespace hushline

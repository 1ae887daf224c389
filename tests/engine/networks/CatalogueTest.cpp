// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "engine/networks/Catalogue.h"

namespace hushline {
namespace {

// Pins down the built-in catalogue of networks: names, order, host tables and the domains derived
// from them. A hand-written list of names and counts is compared with the catalogue index by
// index, and each table is then checked for form and duplicates. Further tests look names up in
// other spellings, and compare the derived domains with the tables, with a list of shared domains
// and with each other. Adding or changing a network therefore means updating the expected list and
// the total together.
struct Expected {
    const char* name;
    int count;
};

// The catalogue as users and the settings database know it: exact names, catalogue order,
// and the number of hosts-file lines each network contributes.
const Expected kExpected[Catalogue::kCount] = {
    {"Facebook", 67},  {"Twitter", 19},     {"YouTube", 8},      {"Linkedin", 23},     {"Pinterest", 46},
    {"Instagram", 5},  {"WhatsApp", 18},    {"Reddit", 6},       {"TikTok", 8},        {"LINE", 20},
    {"Myspace", 5},    {"Badoo", 11},       {"Tumblr", 11},      {"VK", 5},            {"Flickr", 6},
    {"Meetup", 6},     {"QQ & QZone", 18},  {"Tinder", 4},       {"Snapchat", 10},     {"YY", 18},
    {"Mix", 3},        {"Tagged", 5},       {"Twitch", 12},      {"Medium", 7},        {"XING", 6},
    {"Nextdoor", 8},   {"Foursquare", 11},  {"Crunchyroll", 6},  {"Wattpad", 10},      {"Sina Weibo", 11},
};

// A host shorter than four characters is no problem: substr cuts the length to what is there, and
// the comparison fails.
bool StartsWithWww(std::string_view host) { return host.substr(0, 4) == "www."; }

// A host a hosts file can carry: lower-case labels of letters, digits and inner hyphens,
// at least two of them, joined by single dots.
::testing::AssertionResult IsPlainHost(std::string_view host) {
    // A single label such as "localhost" is refused here, since the loop below would accept it.
    if (host.find('.') == std::string_view::npos) return ::testing::AssertionFailure() << "no dot in " << host;
    std::size_t start = 0;
    // The comparison includes the size itself so that a trailing dot is caught. For "a." the
    // second round starts at 2, the size, finds an empty label and fails. For "a.b" the start goes
    // 0, 2, 4 and the loop ends.
    while (start <= host.size()) {
        std::size_t end = host.find('.', start);
        if (end == std::string_view::npos) end = host.size();
        const std::string_view label = host.substr(start, end - start);
        if (label.empty()) return ::testing::AssertionFailure() << "empty label in " << host;
        // front and back need a label that is not empty, so this has to follow the check above.
        if (label.front() == '-' || label.back() == '-')
            return ::testing::AssertionFailure() << "label with an outer hyphen in " << host;
        for (char c : label) {
            // Upper-case letters fail too, so a table host has one spelling and can be compared
            // byte by byte.
            const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
            if (!allowed) return ::testing::AssertionFailure() << "character '" << c << "' in " << host;
        }
        start = end + 1;
    }
    return ::testing::AssertionSuccess();
}

TEST(Catalogue, EveryNetworkHasItsNameCountAndWellFormedTable) {
    int total = 0;
    for (int i = 0; i < Catalogue::kCount; ++i) {
        // The same index is used on both sides, so a network that moved in the catalogue fails
        // even if its name and table are intact.
        const Expected& expected = kExpected[i];
        SCOPED_TRACE(expected.name);
        EXPECT_STREQ(Catalogue::Name(i), expected.name);

        const HostTable table = Catalogue::TableFor(expected.name);
        // Stops the test, because the loops below read through this pointer.
        ASSERT_NE(table.entries, nullptr);
        ASSERT_EQ(table.count, expected.count);
        total += table.count;

        std::map<std::string, int> seen;
        int wwwEntries = 0;
        for (int e = 0; e < table.count; ++e) {
            const char* slot = table.entries[e];
            // The search is limited to the slot, so an entry that fills it without a terminator is
            // reported instead of being read on into the next one.
            const std::size_t length = std::string_view(slot, Catalogue::kEntrySize).find('\0');
            ASSERT_NE(length, std::string_view::npos) << "entry " << e << " is not terminated";
            const std::string_view host(slot, length);
            SCOPED_TRACE(std::string(host));
            // "0.0.0.0 " and the host still fit the 99 bytes of an entry.
            EXPECT_LE(host.size(), 91u);
            EXPECT_TRUE(IsPlainHost(host));
            if (StartsWithWww(host)) ++wwwEntries;
            // Counts how often each host occurs; the duplicate checks after the loop use it.
            ++seen[std::string(host)];
        }

        // Both of the first two entries are read next, so a shorter table must stop here.
        ASSERT_GE(table.count, 2);
        const std::string_view first = table.entries[0];
        const std::string_view second = table.entries[1];
        EXPECT_TRUE(StartsWithWww(first)) << first;
        EXPECT_EQ(first.substr(4), second);
        EXPECT_EQ(wwwEntries, 1);

        int hostsListedTwice = 0;
        for (const auto& [host, times] : seen) {
            // A host may occur twice but not three times, so each repeated host accounts for
            // exactly one surplus entry in the sum below.
            EXPECT_LE(times, 2) << host;
            if (times == 2) ++hostsListedTwice;
        }
        // Twitter alone carries one host twice; every other table names distinct hosts.
        const bool isTwitter = std::strcmp(expected.name, "Twitter") == 0;
        // For Twitter the 19 entries give 18 distinct hosts; for the others the two numbers are
        // equal.
        EXPECT_EQ(hostsListedTwice, isTwitter ? 1 : 0);
        EXPECT_EQ(static_cast<int>(seen.size()), table.count - hostsListedTwice);
    }
    // The sum of all counts in the expected list, with the repeated host counted twice. It has to
    // be changed along with any row.
    EXPECT_EQ(total, 393);
}

TEST(Catalogue, LookupIgnoresLetterCase) {
    const HostTable exact = Catalogue::TableFor("Facebook");
    const HostTable mixed = Catalogue::TableFor("fAcEbOoK");
    // Compares addresses, not contents: both spellings must lead to the very same table.
    EXPECT_EQ(mixed.entries, exact.entries);
    EXPECT_EQ(mixed.count, exact.count);
    EXPECT_EQ(Catalogue::TableFor("line").entries, Catalogue::TableFor("LINE").entries);
    EXPECT_EQ(Catalogue::TableFor("qq & qzone").entries, Catalogue::TableFor("QQ & QZone").entries);
    EXPECT_EQ(Catalogue::TableFor("SINA WEIBO").entries, Catalogue::TableFor("Sina Weibo").entries);
}

TEST(Catalogue, EveryNetworkHasATableOfItsOwn) {
    for (int i = 0; i < Catalogue::kCount; ++i) {
        for (int j = i + 1; j < Catalogue::kCount; ++j) {
            // Thirty networks make 435 pairs. A name without a table also shows up here once two
            // of them give a null pointer.
            EXPECT_NE(Catalogue::TableFor(Catalogue::Name(i)).entries, Catalogue::TableFor(Catalogue::Name(j)).entries)
                << Catalogue::Name(i) << " / " << Catalogue::Name(j);
        }
    }
}

// The names are near misses: a space before, after or inside, one letter too few or too many, or
// only one word of the name. A lookup that trimmed its input or matched prefixes would fail.
TEST(Catalogue, UnknownNamesHaveAnEmptyTable) {
    for (const char* name : {"", "Facebook ", " Facebook", "Face book", "Faceboo", "Facebookx", "X", "QQ", "Sina",
                             "Weibo", "Linked in", "Y"}) {
        const HostTable table = Catalogue::TableFor(name);
        EXPECT_EQ(table.entries, nullptr) << '"' << name << '"';
        EXPECT_EQ(table.count, 0) << '"' << name << '"';
    }
    // A null name is an allowed argument and counts as unknown.
    EXPECT_EQ(Catalogue::TableFor(nullptr).count, 0);
}

bool IsUnder(std::string_view host, std::string_view domain) {
    return host == domain ||
           (host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.');
}

// Suffixes under which anyone registers a name, and domains whose hosts belong to many
// parties: none of them may be covered with its sub-domains, or the browsers would refuse
// half the web for one network.
constexpr std::string_view kSharedDomains[] = {
    "com", "net", "org", "io", "co", "me", "tv", "cn", "jp", "ru", "de", "fr", "es", "it", "ca", "ch", "nl", "nz",
    "in", "ly", "ps", "tt", "gg", "be", "ee", "kr", "co.uk", "com.au", "com.mx", "com.cn", "co.jp",
    // Clouds, CDNs and portals that carry other sites too.
    "googleapis.com", "google.com", "ggpht.com", "googleusercontent.com", "gstatic.com", "appspot.com",
    "akamaihd.net", "akamaized.net", "akamai.net", "cloudfront.net", "amazonaws.com", "s3.amazonaws.com",
    "fastly.net", "azureedge.net", "cloudflare.com", "gtimg.cn", "qlogo.cn", "naver.jp", "sina.com.cn",
    "sinaimg.cn", "edgekey.net", "edgesuite.net",
};

TEST(Catalogue, EveryTableHostIsCoveredByItsOwnDomainsOrListedExactly) {
    for (int i = 0; i < Catalogue::kCount; ++i) {
        const char* name = Catalogue::Name(i);
        SCOPED_TRACE(name);
        const HostTable table = Catalogue::TableFor(name);
        // Two lists come back: domains blocked with everything below them, and hosts blocked only
        // as they are written.
        const Catalogue::BlockedNames names = Catalogue::BlockedNamesFor(name);
        EXPECT_FALSE(names.ownDomains.empty());
        for (int e = 0; e < table.count; ++e) {
            const std::string_view host = table.entries[e];
            bool covered = false;
            for (const char* domain : names.ownDomains) covered = covered || IsUnder(host, domain);
            bool exact = false;
            for (const char* listed : names.exactHosts) exact = exact || host == listed;
            // Exactly one of the two must hold. Neither means a host of the table is missed; both
            // means the exact entry is superfluous.
            EXPECT_TRUE(covered != exact) << host << (covered ? " is listed exactly under an own domain" : " is not covered");
        }
        // Nothing is covered that the table does not name or lead to.
        for (const char* listed : names.exactHosts) {
            bool inTable = false;
            for (int e = 0; e < table.count; ++e) inTable = inTable || std::string_view(table.entries[e]) == listed;
            EXPECT_TRUE(inTable) << listed;
        }
        for (const char* domain : names.ownDomains) {
            SCOPED_TRACE(domain);
            EXPECT_TRUE(IsPlainHost(domain));
            // Guards the other direction: an own domain needs at least one table host at or below
            // it.
            bool leads = false;
            for (int e = 0; e < table.count; ++e) leads = leads || IsUnder(table.entries[e], domain);
            EXPECT_TRUE(leads) << "no host of the table lies under it";
            for (std::string_view shared : kSharedDomains) {
                // The shared domain is the first argument, so this fails if the own domain equals
                // it or is a parent of it. An own domain below a shared one passes here and is
                // left to the next loop.
                EXPECT_FALSE(IsUnder(shared, domain)) << "covers the shared " << shared;
            }
            // An own domain under a shared platform's domain is a host of that platform.
            for (std::string_view platform : {"googleapis.com", "akamaihd.net", "cloudfront.net", "amazonaws.com",
                                              "appspot.com", "ggpht.com", "gtimg.cn", "sinaimg.cn", "naver.jp"})
                EXPECT_FALSE(IsUnder(domain, platform)) << "under " << platform;
        }
    }
}

TEST(Catalogue, NoOwnDomainBelongsToTwoNetworks) {
    std::map<std::string, std::string> owner;
    for (int i = 0; i < Catalogue::kCount; ++i) {
        for (const char* domain : Catalogue::BlockedNamesFor(Catalogue::Name(i)).ownDomains) {
            // Both directions are tried because either domain may be the parent. The network is
            // not compared, so overlapping domains within one network fail as well.
            for (const auto& [other, network] : owner)
                EXPECT_FALSE(IsUnder(domain, other) || IsUnder(other, domain))
                    << domain << " of " << Catalogue::Name(i) << " meets " << other << " of " << network;
            // Entered only after the comparison, or the domain would meet itself.
            owner[domain] = Catalogue::Name(i);
        }
    }
    EXPECT_TRUE(Catalogue::BlockedNamesFor("no such network").ownDomains.empty());
    // The same data address shows that both spellings reach one list, not two equal ones.
    EXPECT_EQ(Catalogue::BlockedNamesFor("sina weibo").ownDomains.data(),
              Catalogue::BlockedNamesFor("Sina Weibo").ownDomains.data());
}

TEST(Catalogue, NameOutsideTheCatalogueIsEmpty) {
    // The result must be an empty string: EXPECT_STREQ does not take a null pointer for "".
    EXPECT_STREQ(Catalogue::Name(-1), "");
    EXPECT_STREQ(Catalogue::Name(Catalogue::kCount), "");
}

}  // namespace
}  // namespace hushline

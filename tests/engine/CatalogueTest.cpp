// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "engine/Catalogue.h"

namespace hushline {
namespace {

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

bool StartsWithWww(std::string_view host) { return host.substr(0, 4) == "www."; }

// A host a hosts file can carry: lower-case labels of letters, digits and inner hyphens,
// at least two of them, joined by single dots.
::testing::AssertionResult IsPlainHost(std::string_view host) {
    if (host.find('.') == std::string_view::npos) return ::testing::AssertionFailure() << "no dot in " << host;
    std::size_t start = 0;
    while (start <= host.size()) {
        std::size_t end = host.find('.', start);
        if (end == std::string_view::npos) end = host.size();
        const std::string_view label = host.substr(start, end - start);
        if (label.empty()) return ::testing::AssertionFailure() << "empty label in " << host;
        if (label.front() == '-' || label.back() == '-')
            return ::testing::AssertionFailure() << "label with an outer hyphen in " << host;
        for (char c : label) {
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
        const Expected& expected = kExpected[i];
        SCOPED_TRACE(expected.name);
        EXPECT_STREQ(Catalogue::Name(i), expected.name);

        const HostTable table = Catalogue::TableFor(expected.name);
        ASSERT_NE(table.entries, nullptr);
        ASSERT_EQ(table.count, expected.count);
        total += table.count;

        std::map<std::string, int> seen;
        int wwwEntries = 0;
        for (int e = 0; e < table.count; ++e) {
            const char* slot = table.entries[e];
            const std::size_t length = std::string_view(slot, Catalogue::kEntrySize).find('\0');
            ASSERT_NE(length, std::string_view::npos) << "entry " << e << " is not terminated";
            const std::string_view host(slot, length);
            SCOPED_TRACE(std::string(host));
            // "0.0.0.0 " and the host still fit the 99 bytes of an entry.
            EXPECT_LE(host.size(), 91u);
            EXPECT_TRUE(IsPlainHost(host));
            if (StartsWithWww(host)) ++wwwEntries;
            ++seen[std::string(host)];
        }

        ASSERT_GE(table.count, 2);
        const std::string_view first = table.entries[0];
        const std::string_view second = table.entries[1];
        EXPECT_TRUE(StartsWithWww(first)) << first;
        EXPECT_EQ(first.substr(4), second);
        EXPECT_EQ(wwwEntries, 1);

        int hostsListedTwice = 0;
        for (const auto& [host, times] : seen) {
            EXPECT_LE(times, 2) << host;
            if (times == 2) ++hostsListedTwice;
        }
        // Twitter alone carries one host twice; every other table names distinct hosts.
        const bool isTwitter = std::strcmp(expected.name, "Twitter") == 0;
        EXPECT_EQ(hostsListedTwice, isTwitter ? 1 : 0);
        EXPECT_EQ(static_cast<int>(seen.size()), table.count - hostsListedTwice);
    }
    EXPECT_EQ(total, 393);
}

TEST(Catalogue, LookupIgnoresLetterCase) {
    const HostTable exact = Catalogue::TableFor("Facebook");
    const HostTable mixed = Catalogue::TableFor("fAcEbOoK");
    EXPECT_EQ(mixed.entries, exact.entries);
    EXPECT_EQ(mixed.count, exact.count);
    EXPECT_EQ(Catalogue::TableFor("line").entries, Catalogue::TableFor("LINE").entries);
    EXPECT_EQ(Catalogue::TableFor("qq & qzone").entries, Catalogue::TableFor("QQ & QZone").entries);
    EXPECT_EQ(Catalogue::TableFor("SINA WEIBO").entries, Catalogue::TableFor("Sina Weibo").entries);
}

TEST(Catalogue, EveryNetworkHasATableOfItsOwn) {
    for (int i = 0; i < Catalogue::kCount; ++i) {
        for (int j = i + 1; j < Catalogue::kCount; ++j) {
            EXPECT_NE(Catalogue::TableFor(Catalogue::Name(i)).entries, Catalogue::TableFor(Catalogue::Name(j)).entries)
                << Catalogue::Name(i) << " / " << Catalogue::Name(j);
        }
    }
}

TEST(Catalogue, UnknownNamesHaveAnEmptyTable) {
    for (const char* name : {"", "Facebook ", " Facebook", "Face book", "Faceboo", "Facebookx", "X", "QQ", "Sina",
                             "Weibo", "Linked in", "Y"}) {
        const HostTable table = Catalogue::TableFor(name);
        EXPECT_EQ(table.entries, nullptr) << '"' << name << '"';
        EXPECT_EQ(table.count, 0) << '"' << name << '"';
    }
    EXPECT_EQ(Catalogue::TableFor(nullptr).count, 0);
}

TEST(Catalogue, NameOutsideTheCatalogueIsEmpty) {
    EXPECT_STREQ(Catalogue::Name(-1), "");
    EXPECT_STREQ(Catalogue::Name(Catalogue::kCount), "");
}

}  // namespace
}  // namespace hushline

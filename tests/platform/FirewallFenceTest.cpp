// SPDX-License-Identifier: GPL-3.0-or-later
// The fence on a firewall whose rules stay until they are taken away, on rules kept in
// memory: what is made, what is changed, what is removed, and that nothing of anyone
// else's is touched. Windows Firewall itself is tried under Wine (tests/windows).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/FirewallFence.h"

namespace hushline {
namespace {

using namespace std::chrono_literals;

// 2027-01-04T03:10:00Z.
constexpr std::int64_t kNow = 1799032200;

IpAddress Address(const char* text) { return *IpAddress::Parse(text); }

// Rules in memory, as a firewall keeps them; every change is recorded.
class MemoryRules final : public FirewallRules {
public:
    bool RulesNamed(std::string_view prefix, std::vector<Rule>& found) override {
        found.clear();
        if (!readable) return false;
        for (const Rule& rule : rules)
            if (rule.name.starts_with(prefix)) found.push_back(rule);
        return true;
    }
    bool AddBlock(const Rule& rule) override {
        changes.push_back("add " + rule.name + ": " + rule.remoteAddresses);
        if (!changeable) return false;
        rules.push_back(rule);
        return true;
    }
    bool SetRemoteAddresses(const std::string& name, const std::string& remoteAddresses) override {
        changes.push_back("set " + name + ": " + remoteAddresses);
        if (!changeable) return false;
        // The firewall finds a rule by its name alone.
        const auto found = std::find_if(rules.begin(), rules.end(), [&](const Rule& rule) { return rule.name == name; });
        if (found != rules.end()) found->remoteAddresses = remoteAddresses;
        return true;
    }
    bool Remove(const std::string& name) override {
        changes.push_back("remove " + name);
        if (!changeable) return false;
        const auto found = std::find_if(rules.begin(), rules.end(), [&](const Rule& rule) { return rule.name == name; });
        if (found != rules.end()) rules.erase(found);
        return true;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Rule& rule : rules) names.push_back(rule.name);
        return names;
    }

    std::vector<Rule> rules;
    std::vector<std::string> changes;
    bool readable = true;
    bool changeable = true;
};

// A rule as Windows shows one of ours after it took it.
FirewallRules::Rule Ours(const std::string& name, const std::string& addresses) {
    return {name, FirewallFence::kGrouping, "", addresses};
}

TEST(FirewallFence, TheNameCarriesTheEndInUtcAndIsReadBack) {
    const struct {
        std::int64_t end;
        int number;
        const char* name;
    } cases[] = {
        {kNow, 1, "Tessaly Hushline until 2027-01-04T03:10:00Z"},
        {kNow + 125, 1, "Tessaly Hushline until 2027-01-04T03:12:05Z"},
        {kNow, 2, "Tessaly Hushline until 2027-01-04T03:10:00Z (2)"},
        {kNow, 12, "Tessaly Hushline until 2027-01-04T03:10:00Z (12)"},
        {0, 1, "Tessaly Hushline until 1970-01-01T00:00:00Z"},
        {946684799, 1, "Tessaly Hushline until 1999-12-31T23:59:59Z"},
        {951868800, 1, "Tessaly Hushline until 2000-03-01T00:00:00Z"},
        {1835438400, 1, "Tessaly Hushline until 2028-02-29T12:00:00Z"},
        {4107542400, 1, "Tessaly Hushline until 2100-03-01T00:00:00Z"},
        {253402300799, 1, "Tessaly Hushline until 9999-12-31T23:59:59Z"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(FirewallFence::NameUntil(each.end, each.number), each.name);
        EXPECT_EQ(FirewallFence::EndIn(each.name), std::optional<std::int64_t>(each.end)) << each.name;
    }
}

TEST(FirewallFence, NoOtherNameIsTakenForOneOfOurs) {
    for (const char* name : {
             "Tessaly Hushline",
             "Tessaly Hushline until ",
             "Tessaly Hushline until 2027-01-04T03:10:00",
             "Tessaly Hushline until 2027-01-04 03:10:00Z",
             "Tessaly Hushline until 2027-13-04T03:10:00Z",
             "Tessaly Hushline until 2027-01-04T24:10:00Z",
             "Tessaly Hushline until 2027-01-04T03:10:00Z copy",
             "Tessaly Hushline until 2027-01-04T03:10:00Z (0)",
             "Tessaly Hushline until 2027-01-04T03:10:00Z (x)",
             "Tessaly Hushline until 2027-01-04T03:10:00Z (2",
             "Tessaly Hushline until 2027-01-04T03:10:00Z ()",
             "Tessaly Hushline until 2027-01-04T03:10:00Z (99999999999999999999)",
             "tessaly hushline until 2027-01-04T03:10:00Z",
             "Block Tessaly Hushline until 2027-01-04T03:10:00Z",
         })
        EXPECT_EQ(FirewallFence::EndIn(name), std::nullopt) << name;
}

TEST(FirewallFence, OnlySingleAddressesAreReadFromTheFirewallsLists) {
    const struct {
        const char* list;
        std::vector<const char*> addresses;
    } cases[] = {
        {"192.0.2.10,2001:db8::10", {"192.0.2.10", "2001:db8::10"}},
        // The forms Windows reads back.
        {"192.0.2.10/255.255.255.255,2001:db8::10/128", {"192.0.2.10", "2001:db8::10"}},
        {" 192.0.2.10 , 192.0.2.11/32 ", {"192.0.2.10", "192.0.2.11"}},
        {"::ffff:192.0.2.10", {"192.0.2.10"}},
        // Subnets, ranges and keywords are more than one address.
        {"192.0.2.0/255.255.255.0,192.0.2.1-192.0.2.9,LocalSubnet,*,2001:db8::/64", {}},
        {"", {}},
        {",,", {}},
    };
    for (const auto& each : cases) {
        std::vector<IpAddress> expected;
        for (const char* address : each.addresses) expected.push_back(Address(address));
        EXPECT_EQ(FirewallFence::AddressesIn(each.list), expected) << each.list;
    }
}

TEST(FirewallFence, AFenceIsOneRuleOfOursEndingAfterItsTime) {
    MemoryRules rules;
    FirewallFence fence(rules);
    EXPECT_FALSE(fence.Fencing());
    ASSERT_TRUE(fence.Fence({Address("192.0.2.10"), Address("2001:db8::10"), Address("::ffff:192.0.2.10"),
                             Address("127.0.0.1"), Address("0.0.0.0"), Address("::1")},
                            125s, kNow));
    ASSERT_EQ(rules.rules.size(), 1u);
    const FirewallRules::Rule& rule = rules.rules[0];
    // Each address once, in its plain form; never this machine's own or the unspecified.
    EXPECT_EQ(rule.name, "Tessaly Hushline until 2027-01-04T03:12:05Z");
    EXPECT_EQ(rule.grouping, "Tessaly Hushline");
    EXPECT_EQ(rule.remoteAddresses, "192.0.2.10,2001:db8::10");
    EXPECT_NE(rule.description.find("Tessaly Hushline"), std::string::npos);
    EXPECT_TRUE(fence.Fencing());

    // Nothing but local addresses: nothing to make, and nothing failed.
    rules.changes.clear();
    EXPECT_TRUE(fence.Fence({Address("127.0.0.1"), Address("::")}, 125s, kNow));
    EXPECT_TRUE(rules.changes.empty());
}

TEST(FirewallFence, ManyAddressesAndASecondFenceOfTheSameSecondGetRulesOfTheirOwn) {
    MemoryRules rules;
    FirewallFence fence(rules);
    std::vector<IpAddress> many;
    for (int i = 0; i < 1001; ++i)
        many.push_back(IpAddress::V4({198, 18, static_cast<std::uint8_t>(i / 250), static_cast<std::uint8_t>(i % 250 + 1)}));
    ASSERT_TRUE(fence.Fence(many, 125s, kNow));
    ASSERT_TRUE(fence.Fence({Address("192.0.2.10")}, 125s, kNow));
    EXPECT_EQ(rules.Names(), (std::vector<std::string>{"Tessaly Hushline until 2027-01-04T03:12:05Z",
                                                       "Tessaly Hushline until 2027-01-04T03:12:05Z (2)",
                                                       "Tessaly Hushline until 2027-01-04T03:12:05Z (3)"}));
    EXPECT_EQ(FirewallFence::AddressesIn(rules.rules[0].remoteAddresses).size(), FirewallFence::kMostPerRule);
    EXPECT_EQ(FirewallFence::AddressesIn(rules.rules[1].remoteAddresses), std::vector<IpAddress>{many.back()});
    EXPECT_EQ(rules.rules[2].remoteAddresses, "192.0.2.10");
}

TEST(FirewallFence, EndedRulesOfOursGoAndEveryOtherRuleStays) {
    MemoryRules rules;
    rules.rules = {
        Ours("Tessaly Hushline until 2027-01-04T03:09:59Z", "192.0.2.10"),
        Ours("Tessaly Hushline until 2027-01-04T03:10:00Z (2)", "192.0.2.11"),
        Ours("Tessaly Hushline until 2027-01-04T03:10:01Z", "192.0.2.12"),
        // Another's rules: a name like ours in another group, and a name of its own in ours.
        {"Tessaly Hushline until 2027-01-04T03:00:00Z", "A group of the user's", "", "192.0.2.13"},
        {"Tessaly Hushline until later", FirewallFence::kGrouping, "", "192.0.2.14"},
        {"Core Networking - DNS (UDP-Out)", "Core Networking", "", "*"},
    };
    FirewallFence fence(rules);
    ASSERT_TRUE(fence.RemoveEnded(kNow));
    EXPECT_EQ(rules.Names(), (std::vector<std::string>{"Tessaly Hushline until 2027-01-04T03:10:01Z",
                                                       "Tessaly Hushline until 2027-01-04T03:00:00Z",
                                                       "Tessaly Hushline until later",
                                                       "Core Networking - DNS (UDP-Out)"}));

    // A new fence takes the ended ones away first.
    rules.rules.insert(rules.rules.begin(), Ours("Tessaly Hushline until 2027-01-04T03:05:00Z", "192.0.2.15"));
    ASSERT_TRUE(fence.Fence({Address("192.0.2.20")}, 125s, kNow));
    EXPECT_EQ(rules.changes.back(), "add Tessaly Hushline until 2027-01-04T03:12:05Z: 192.0.2.20");
    EXPECT_EQ(rules.Names().front(), "Tessaly Hushline until 2027-01-04T03:10:01Z");

    ASSERT_TRUE(fence.RemoveAll());
    EXPECT_EQ(rules.Names(), (std::vector<std::string>{"Tessaly Hushline until 2027-01-04T03:00:00Z",
                                                       "Tessaly Hushline until later",
                                                       "Core Networking - DNS (UDP-Out)"}));
    EXPECT_FALSE(fence.Fencing());
}

TEST(FirewallFence, LiftingTakesTheAddressesOutAndNeverLeavesARuleWithoutOne) {
    MemoryRules rules;
    rules.rules = {
        Ours("Tessaly Hushline until 2027-01-04T03:12:05Z", "192.0.2.10/255.255.255.255,2001:db8::10,192.0.2.11"),
        Ours("Tessaly Hushline until 2027-01-04T03:12:05Z (2)", "192.0.2.10/255.255.255.255,2001:db8::10/128"),
        Ours("Tessaly Hushline until 2027-01-04T03:12:06Z", "192.0.2.12"),
        {"Tessaly Hushline until 2027-01-04T03:12:07Z", "A group of the user's", "", "192.0.2.10"},
    };
    FirewallFence fence(rules);
    ASSERT_TRUE(fence.Lift({Address("192.0.2.10"), Address("::ffff:192.0.2.99"), Address("2001:db8::10")}));
    EXPECT_EQ(rules.changes, (std::vector<std::string>{
                                 "set Tessaly Hushline until 2027-01-04T03:12:05Z: 192.0.2.11",
                                 // Empty, a block rule would block every address: it goes instead.
                                 "remove Tessaly Hushline until 2027-01-04T03:12:05Z (2)",
                             }));
    EXPECT_EQ(rules.rules.back().remoteAddresses, "192.0.2.10");
    EXPECT_TRUE(fence.Fencing());
    // Nothing of ours holds these: nothing is changed.
    rules.changes.clear();
    EXPECT_TRUE(fence.Lift({Address("198.51.100.1")}));
    EXPECT_TRUE(rules.changes.empty());
}

TEST(FirewallFence, AFirewallThatCannotBeReadOrChangedFencesNothingAndSaysSo) {
    MemoryRules rules;
    rules.readable = false;
    FirewallFence fence(rules);
    EXPECT_FALSE(fence.Fence({Address("192.0.2.10")}, 125s, kNow));
    EXPECT_FALSE(fence.Lift({Address("192.0.2.10")}));
    EXPECT_FALSE(fence.RemoveEnded(kNow));
    EXPECT_FALSE(fence.Fencing());
    // Nothing that can be seen is left.
    EXPECT_TRUE(fence.RemoveAll());
    EXPECT_TRUE(rules.changes.empty());

    rules.readable = true;
    rules.changeable = false;
    rules.rules = {Ours("Tessaly Hushline until 2027-01-04T03:00:00Z", "192.0.2.10")};
    EXPECT_FALSE(fence.Fence({Address("192.0.2.20")}, 125s, kNow));
    EXPECT_FALSE(fence.RemoveAll());
}

}  // namespace
}  // namespace hushline

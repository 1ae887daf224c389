// SPDX-License-Identifier: GPL-3.0-or-later
// Windows Firewall's rules through its COM interfaces, as the system here has them: a
// rule that is added is there with its addresses and goes again, or the firewall says it
// cannot, and then nothing of the rule is left and no fence is claimed (Wine takes rules
// without keeping them and cannot list any).
// Windows Sockets before anything that brings windows.h in (GoogleTest does).
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/FirewallFence.h"
#include "platform/SystemNetwork.h"
#include "platform/WindowsFirewallRules.h"
#include "tests/windows/network/LocalNetwork.h"

namespace hushline {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTestRules = "Tessaly Hushline test ";

class WindowsFirewallRulesTest : public test::PrivateNetworkTest {};

TEST_F(WindowsFirewallRulesTest, ARuleIsThereWithItsAddressesUntilItIsRemovedOrItIsNotMadeAtAll) {
    WindowsFirewallRules rules;
    const FirewallRules::Rule rule{std::string(kTestRules) + "rule", FirewallFence::kGrouping, "A test's rule",
                                   test::kOtherSiteV4};
    const bool added = rules.AddBlock(rule);
    std::vector<FirewallRules::Rule> found;
    const bool readable = rules.RulesNamed(kTestRules, found);
    ::testing::Test::RecordProperty("firewall", added ? "keeps rules" : "keeps no rules");
    if (added) {
        ASSERT_TRUE(readable);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].grouping, FirewallFence::kGrouping);
        EXPECT_EQ(FirewallFence::AddressesIn(found[0].remoteAddresses),
                  std::vector<IpAddress>{*IpAddress::Parse(test::kOtherSiteV4)});
        EXPECT_TRUE(rules.SetRemoteAddresses(rule.name, test::kSiteV4));
        EXPECT_TRUE(rules.Remove(rule.name));
        ASSERT_TRUE(rules.RulesNamed(kTestRules, found));
    }
    EXPECT_TRUE(found.empty());
    // A block rule without addresses would block every address: it is never made, and no
    // rule is ever given none.
    EXPECT_FALSE(rules.AddBlock({rule.name, FirewallFence::kGrouping, "", ""}));
    EXPECT_FALSE(rules.SetRemoteAddresses(rule.name, ""));
    if (rules.RulesNamed(kTestRules, found)) {
        EXPECT_TRUE(found.empty());
    }
}

TEST_F(WindowsFirewallRulesTest, TheSystemsFenceSaysWhetherItFencedAndLeavesNothingOnceRemoved) {
    SystemNetwork& network = *SystemNetwork::Default();
    const IpAddress site = *IpAddress::Parse(test::kOtherSiteV6);
    const bool fenced = network.Fence({site}, 5s);
    EXPECT_EQ(network.Fencing(), fenced);
    ::testing::Test::RecordProperty("fence", fenced ? "made" : "not possible here");
    network.Lift({site});
    network.RemoveEndedFence();
    network.RemoveFence();
    EXPECT_FALSE(network.Fencing());
}

}  // namespace
}  // namespace hushline

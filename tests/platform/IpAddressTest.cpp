// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "platform/IpAddress.h"

namespace hushline {
namespace {

struct TextCase {
    const char* text;
    const char* shown;  // null: refused
};

class IpAddressText : public ::testing::TestWithParam<TextCase> {};

// What nftables and the messages are given is always this class's own plain form.
TEST_P(IpAddressText, ParsesOnlyPlainAddressesAndShowsTheShortestForm) {
    const TextCase& c = GetParam();
    const std::optional<IpAddress> address = IpAddress::Parse(c.text);
    if (c.shown == nullptr) {
        EXPECT_FALSE(address) << c.text;
        return;
    }
    ASSERT_TRUE(address) << c.text;
    EXPECT_EQ(address->ToString(), c.shown);
    EXPECT_EQ(IpAddress::Parse(address->ToString()), address);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, IpAddressText,
    ::testing::Values(TextCase{"192.0.2.1", "192.0.2.1"}, TextCase{"0.0.0.0", "0.0.0.0"},
                      TextCase{"255.255.255.255", "255.255.255.255"}, TextCase{"256.0.0.1", nullptr},
                      TextCase{"1.2.3", nullptr}, TextCase{"1.2.3.4.5", nullptr}, TextCase{"01.2.3.4", nullptr},
                      TextCase{"1.2.3.4 ", nullptr}, TextCase{"1.2.3.4; flush ruleset", nullptr},
                      TextCase{"", nullptr}, TextCase{"2001:db8::1", "2001:db8::1"}, TextCase{"::", "::"},
                      TextCase{"::1", "::1"}, TextCase{"2001:DB8:0:0:0:0:0:1", "2001:db8::1"},
                      TextCase{"2001:db8:0:1:0:0:0:1", "2001:db8:0:1::1"},  // the longer run of zeros
                      TextCase{"1:0:0:2:0:0:0:3", "1:0:0:2::3"}, TextCase{"1:2:3:4:5:6:7:8", "1:2:3:4:5:6:7:8"},
                      TextCase{"::ffff:192.0.2.1", "::ffff:c000:201"}, TextCase{"1::2::3", nullptr},
                      TextCase{"1:2:3:4:5:6:7:8:9", nullptr}, TextCase{"12345::1", nullptr},
                      TextCase{"fe80::1%eth0", nullptr}, TextCase{":1::2", nullptr}, TextCase{"1::2:", nullptr},
                      TextCase{"g::1", nullptr}));

TEST(IpAddress, AMappedIpv4PeerIsItsIpv4Address) {
    EXPECT_EQ(IpAddress::Parse("::ffff:192.0.2.1")->Unmapped(), *IpAddress::Parse("192.0.2.1"));
    EXPECT_EQ(IpAddress::Parse("2001:db8::1")->Unmapped(), *IpAddress::Parse("2001:db8::1"));
    EXPECT_NE(*IpAddress::Parse("::ffff:192.0.2.1"), *IpAddress::Parse("192.0.2.1"));
}

TEST(IpAddress, TheMachinesOwnAndUnspecifiedAddressesAreNeverSites) {
    for (const char* local : {"0.0.0.0", "127.0.0.1", "127.10.0.2", "::", "::1", "::ffff:127.0.0.1", "224.0.0.251",
                              "ff02::fb", "255.255.255.255"})
        EXPECT_TRUE(IpAddress::Parse(local)->IsLocalOrSpecial()) << local;
    for (const char* site : {"192.0.2.10", "157.240.1.35", "2a03:2880:f10c:83:face:b00c:0:25de", "::2", "128.0.0.1"})
        EXPECT_FALSE(IpAddress::Parse(site)->IsLocalOrSpecial()) << site;
}

}  // namespace
}  // namespace hushline

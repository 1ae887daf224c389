// SPDX-License-Identifier: GPL-3.0-or-later
// The fence in a private network namespace: the kernel refuses what it should, lets the
// rest pass, and lets its addresses go by itself.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/NftablesFence.h"
#include "tests/support/PrivateNetwork.h"

namespace hushline {
namespace {

using namespace std::chrono_literals;


std::string Listed() {
    std::string shown;
    for (const NftablesFence::Fenced& fenced : NftablesFence::List())
        shown += (shown.empty() ? "" : " ") + fenced.address.ToString() +
                 (fenced.secondsLeft > 0 && fenced.secondsLeft <= 120 ? "" : "(time " +
                                                                                 std::to_string(fenced.secondsLeft) + ")");
    return shown;
}

std::string Attempts() {
    return test::TryConnect(test::kSiteV4, 9000) + ", " + test::TryConnect(test::kSiteV6, 9000) + ", " +
           test::TryConnect(test::kOtherSiteV4, 9000);
}

TEST(NftablesFence, RefusesNewConnectionsAtOnceUntilLiftedAndKeepsOtherAddressesOpen) {
    const std::optional<std::string> seen = test::InPrivateNetwork([] {
        if (!NftablesFence::Available()) return std::string("no libnftables");
        // Servers on every site, so that "connected" is what an open address gives.
        for (const char* site : {test::kSiteV4, test::kSiteV6, test::kOtherSiteV4}) test::Listen(site, 9000);
        std::string result = "before: " + Attempts() + "\n";
        const bool fenced = NftablesFence::Fence(
            {*IpAddress::Parse(test::kSiteV4), *IpAddress::Parse(test::kSiteV6), *IpAddress::Parse("127.0.0.1"),
             *IpAddress::Parse("::ffff:192.0.2.10")},
            120s);
        result += std::string("fenced: ") + (fenced ? "yes" : "no") + ", " + Listed() + "\n";
        result += "during: " + Attempts() + "\n";
        // A second fence of the same address is no error and leaves it once.
        NftablesFence::Fence({*IpAddress::Parse(test::kSiteV4)}, 120s);
        result += "again: " + Listed() + "\n";
        // Each step on a line of its own: the parts of one expression are not evaluated in order.
        const bool lifted = NftablesFence::Lift({*IpAddress::Parse(test::kSiteV4)});
        result += std::string("lifted: ") + (lifted ? "yes" : "no") + ", " + Listed() + "\n";
        result += "after: " + Attempts() + "\n";
        NftablesFence::Remove();
        const bool fencing = NftablesFence::Fencing();
        const std::string attempts = Attempts();
        const bool liftedWithoutTable = NftablesFence::Lift({*IpAddress::Parse(test::kSiteV6)});
        result += std::string("removed: fencing ") + (fencing ? "yes" : "no") + ", " + attempts + ", lift " +
                  (liftedWithoutTable ? "yes" : "no") + "\n";
        return result;
    });
    if (!seen) GTEST_SKIP() << "no private network namespace here";
    if (*seen == "no libnftables") GTEST_SKIP() << "libnftables is not installed";
    EXPECT_EQ(*seen,
              "before: connected, connected, connected\n"
              "fenced: yes, 192.0.2.10 2001:db8::10\n"
              "during: refused, refused, connected\n"
              "again: 192.0.2.10 2001:db8::10\n"
              "lifted: yes, 2001:db8::10\n"
              "after: connected, refused, connected\n"
              "removed: fencing no, connected, connected, connected, lift no\n");
}

TEST(NftablesFence, TheKernelLetsAnAddressGoWhenItsTimeIsUp) {
    const std::optional<std::string> seen = test::InPrivateNetwork([] {
        if (!NftablesFence::Available()) return std::string("no libnftables");
        test::Listen(test::kSiteV4, 9000);
        NftablesFence::Fence({*IpAddress::Parse(test::kSiteV4)}, 1s);
        std::string result = test::TryConnect(test::kSiteV4, 9000);
        std::this_thread::sleep_for(1500ms);
        result += ", then " + test::TryConnect(test::kSiteV4, 9000);
        result += std::string(", fencing ") + (NftablesFence::Fencing() ? "yes" : "no");
        return result;
    });
    if (!seen) GTEST_SKIP() << "no private network namespace here";
    if (*seen == "no libnftables") GTEST_SKIP() << "libnftables is not installed";
    EXPECT_EQ(*seen, "refused, then connected, fencing no");
}

}  // namespace
}  // namespace hushline

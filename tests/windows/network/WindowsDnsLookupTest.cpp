// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' DNS client asked past the hosts file and its cache, against a name server of
// the test's own in the private network: what it answers, aliases, names without
// addresses, the records that belong to other names, and a server that never answers.
// Windows Sockets before anything that brings windows.h in (GoogleTest does).
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/WindowsDnsLookup.h"
#include "tests/windows/network/LocalNetwork.h"

namespace hushline {
namespace {

using namespace std::chrono_literals;
using Server = test::LocalNameServer;

// "[192.0.2.10 2001:db8::10] []", and " incomplete" when the bound ran out first.
std::string Shown(const WindowsDnsLookup::Result& result) {
    std::string shown;
    for (const std::vector<IpAddress>& addresses : result.addresses) {
        shown += shown.empty() ? "[" : " [";
        for (std::size_t i = 0; i < addresses.size(); ++i) shown += (i == 0 ? "" : " ") + addresses[i].ToString();
        shown += "]";
    }
    return shown + (result.complete ? "" : " incomplete");
}

class WindowsDnsLookupTest : public test::PrivateNetworkTest {};

TEST_F(WindowsDnsLookupTest, EachNameGetsTheAddressesOfItsAnswerAndOfTheAliasesItLeadsTo) {
    const Server server({
        {"forum.example", "A", "192.0.2.10"},
        {"forum.example", "AAAA", "2001:db8::10"},
        // A server's note of another name's address is no address of this one.
        {"forum.example", "A", "192.0.2.99", Server::Section::Additional},
        {"www.forum.example", "CNAME", "edge.cdn.example"},
        {"edge.cdn.example", "CNAME", "edge2.cdn.example"},
        {"edge2.cdn.example", "A", "192.0.2.20"},
        {"edge2.cdn.example", "A", "192.0.2.21"},
        {"edge2.cdn.example", "AAAA", "2001:db8::20"},
        {"v6.forum.example", "AAAA", "2001:db8::10"},
    });
    ASSERT_TRUE(server.Listening());
    const WindowsDnsLookup::Result result =
        WindowsDnsLookup::LookUp({"forum.example", "www.forum.example", "gone.example", "v6.forum.example"}, 5000ms);
    // No such name, and a name without an IPv4 address, are answers too.
    EXPECT_EQ(Shown(result),
              "[192.0.2.10 2001:db8::10] [192.0.2.20 192.0.2.21 2001:db8::20] [] [2001:db8::10]");
    const std::vector<std::string> questions = server.Questions();
    for (const char* question : {"forum.example A", "forum.example AAAA", "gone.example A", "v6.forum.example AAAA"})
        EXPECT_NE(std::find(questions.begin(), questions.end(), question), questions.end()) << question;
}

TEST_F(WindowsDnsLookupTest, ASilentServerLeavesTheNamesUnknownAndTheBoundEndsTheWait) {
    const Server server({{"forum.example", "A", "192.0.2.10"}}, Server::Replies::None);
    ASSERT_TRUE(server.Listening());
    const auto start = std::chrono::steady_clock::now();
    const WindowsDnsLookup::Result result = WindowsDnsLookup::LookUp({"forum.example", "www.forum.example"}, 300ms);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(Shown(result), "[] [] incomplete");
    // The DNS client itself waits for several seconds; the lookup did not (the margin is
    // for a loaded machine).
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 4s);
    EXPECT_FALSE(server.Questions().empty());
}

TEST_F(WindowsDnsLookupTest, NothingIsAskedForNoNameOrForOneThatIsNotUtf8) {
    const Server server({{"forum.example", "A", "192.0.2.10"}});
    ASSERT_TRUE(server.Listening());
    EXPECT_EQ(Shown(WindowsDnsLookup::LookUp({}, 300ms)), "");
    EXPECT_EQ(Shown(WindowsDnsLookup::LookUp({"\xff\xfe.example"}, 300ms)), "[]");
    EXPECT_TRUE(server.Questions().empty());
}

}  // namespace
}  // namespace hushline

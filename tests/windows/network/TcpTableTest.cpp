// SPDX-License-Identifier: GPL-3.0-or-later
// The IP helper's table of this machine's TCP connections, with real connections made in
// the private network, and the closing of those to given addresses: a close counts only
// where the connection is really gone (a system may answer SetTcpEntry with success and
// keep the connection, as Wine does).
// Windows Sockets before anything that brings windows.h in (GoogleTest does).
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <iphlpapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/TcpTable.h"
#include "tests/windows/network/LocalNetwork.h"

namespace hushline {
namespace {

IpAddress Address(const char* text) { return *IpAddress::Parse(text); }

// The connection's client end as the table shows it, with its state; empty when it is
// not listed.
std::string Listed(const test::Connection& connection) {
    sockaddr_storage local{};
    sockaddr_storage remote{};
    int length = sizeof local;
    ::getsockname(connection.client, reinterpret_cast<sockaddr*>(&local), &length);
    length = sizeof remote;
    ::getpeername(connection.client, reinterpret_cast<sockaddr*>(&remote), &length);
    const auto portOf = [](const sockaddr_storage& at) {
        return ntohs(at.ss_family == AF_INET ? reinterpret_cast<const sockaddr_in&>(at).sin_port
                                             : reinterpret_cast<const sockaddr_in6&>(at).sin6_port);
    };
    std::vector<TcpTable::Connection> connections;
    if (!TcpTable::Connections(connections)) return "no table";
    for (const TcpTable::Connection& listed : connections)
        if (listed.localPort == portOf(local) && listed.remotePort == portOf(remote))
            return listed.local.ToString() + " -> " + listed.remote.ToString() +
                   (listed.state == MIB_TCP_STATE_ESTAB ? " established" : " in state " + std::to_string(listed.state));
    return "";
}

class TcpTableTest : public test::PrivateNetworkTest {};

TEST_F(TcpTableTest, ListsTheConnectionsOfBothFamiliesWithTheirEnds) {
    test::Connection v4 = test::Connect(test::kSiteV4, 0);
    test::Connection v6 = test::Connect(test::kSiteV6, 0);
    ASSERT_TRUE(v4.ok && v6.ok);
    EXPECT_EQ(Listed(v4), "192.0.2.1 -> 192.0.2.10 established");
    EXPECT_EQ(Listed(v6), "2001:db8::1 -> 2001:db8::10 established");
    test::Close(v4);
    test::Close(v6);
}

TEST_F(TcpTableTest, ClosesOnlyTheConnectionsToTheAddressesAndCountsOnlyThoseThatAreGone) {
    test::Connection site[] = {test::Connect(test::kSiteV4, 0), test::Connect(test::kSiteV4, 0)};
    test::Connection site6 = test::Connect(test::kSiteV6, 0);
    test::Connection other = test::Connect(test::kOtherSiteV4, 0);
    ASSERT_TRUE(site[0].ok && site[1].ok && site6.ok && other.ok);

    const TcpTable::Outcome outcome =
        TcpTable::CloseConnectionsTo({Address(test::kSiteV4), Address("::ffff:192.0.2.10"), Address(test::kSiteV6)});
    ASSERT_TRUE(outcome.listed);
    std::size_t gone = 0;
    for (const test::Connection& connection : site) gone += test::StillConnected(connection) ? 0 : 1;
    // Each connection to the site once, whichever form of its address was given.
    EXPECT_EQ(outcome.closed, gone);
    EXPECT_EQ(outcome.closed + outcome.failed, 3u);
    // No public call closes an IPv6 connection.
    EXPECT_TRUE(test::StillConnected(site6));
    EXPECT_GE(outcome.failed, 1u);
    EXPECT_TRUE(test::StillConnected(other));
    ::testing::Test::RecordProperty("closed", std::to_string(outcome.closed));

    // Nothing to close: nothing found, nothing failed.
    const TcpTable::Outcome none = TcpTable::CloseConnectionsTo({Address("198.51.100.7")});
    EXPECT_TRUE(none.listed);
    EXPECT_EQ(none.closed + none.failed, 0u);
    for (test::Connection& connection : site) test::Close(connection);
    test::Close(site6);
    test::Close(other);
}

}  // namespace
}  // namespace hushline

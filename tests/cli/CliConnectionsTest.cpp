// SPDX-License-Identifier: GPL-3.0-or-later
// The command line on the system's own hosts file in a private network and mount
// namespace: a name server of the test's own tells the blocked sites' addresses, real
// connections to them are open, and the machine's own network and files stay untouched.
#include <gtest/gtest.h>

#include <sys/socket.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "tests/support/FileBytes.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

// Facebook's names, and its content network's, at the site's addresses.
constexpr const char* kFacebookAtTheSite =
    "address=/facebook.com/192.0.2.10\naddress=/facebook.com/2001:db8::10\naddress=/fbcdn.net/192.0.2.10";

// Runs hushline-cli on the system's hosts file and the test's settings.db: its exit
// status, then what it printed.
std::string Cli(const test::TempDir& dir, const std::string& arguments) {
    const std::string command = std::string(HUSHLINE_CLI_EXECUTABLE) + " --settings " + dir.File("settings.db") + " " +
                                arguments + " >" + dir.File("out") + " 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    return "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ": " + test::ReadBytes(dir.File("out"));
}

std::string Fate(const test::Connection& connection) {
    char byte = 0;
    const ssize_t got = ::recv(connection.client, &byte, 1, MSG_DONTWAIT);
    if ((got < 0 && errno != EAGAIN) || got == 0) return "closed";
    return test::StillConnected(connection) ? "open" : "closed";
}

TEST(CliConnections, ABlockClosesTheSitesConnectionsAndRefusesNewOnesUntilTheUnblock) {
    const std::optional<std::string> seen = test::InPrivateNetwork([] {
        test::TempDir dir;
        if (!test::StartDnsmasq(kFacebookAtTheSite)) return std::string("no dnsmasq");
        for (const char* site : {test::kSiteV4, test::kSiteV6, test::kOtherSiteV4}) test::Listen(site, 443);
        const test::Connection site4 = test::Connect(test::kSiteV4, 8080);
        const test::Connection site6 = test::Connect(test::kSiteV6, 8080);
        const test::Connection quic = test::Connect(test::kSiteV4, 8443, true);
        const test::Connection other = test::Connect(test::kOtherSiteV4, 8080);
        std::string result = Cli(dir, "block facebook");
        const std::string hosts = test::ReadBytes("/etc/hosts");
        result += std::string("hosts ") + (hosts.find("0.0.0.0 www.facebook.com") != std::string::npos ? "blocks" : "does not block") + "\n";
        result += "site v4 " + Fate(site4) + ", site v6 " + Fate(site6) + ", other " + Fate(other) + "\n";
        const char byte = 'x';
        result += std::string("udp ") + (::send(quic.client, &byte, 1, MSG_NOSIGNAL) == 1 ? "open" : "closed") + "\n";
        result += "new: " + test::TryConnect(test::kSiteV4, 443) + ", " + test::TryConnect(test::kSiteV6, 443) + ", " +
                  test::TryConnect(test::kOtherSiteV4, 443) + "\n";
        result += Cli(dir, "unblock facebook");
        result += "after unblock: " + test::TryConnect(test::kSiteV4, 443) + ", " + test::TryConnect(test::kSiteV6, 443) + "\n";
        return result;
    });
    if (!seen) GTEST_SKIP() << "no private network namespace here";
    if (*seen == "no dnsmasq") GTEST_SKIP() << "dnsmasq is not installed";
    EXPECT_EQ(*seen,
              "exit 0: hosts blocks\n"
              "site v4 closed, site v6 closed, other open\n"
              "udp closed\n"
              "new: refused, refused, connected\n"
              "exit 0: after unblock: connected, connected\n");
}

TEST(CliConnections, SwitchedOffOrOnAHostsFileOfItsOwnABlockLeavesConnectionsAlone) {
    const std::optional<std::string> seen = test::InPrivateNetwork([] {
        test::TempDir dir;
        if (!test::StartDnsmasq(kFacebookAtTheSite)) return std::string("no dnsmasq");
        test::Listen(test::kSiteV4, 443);
        std::string result = Cli(dir, "connections status");
        // One command a statement: the parts of one expression run in no fixed order.
        result += Cli(dir, "connections off");
        result += Cli(dir, "connections status");
        const test::Connection site = test::Connect(test::kSiteV4, 8080);
        result += Cli(dir, "block facebook");
        result += "switched off: " + Fate(site) + ", " + test::TryConnect(test::kSiteV4, 443) + "\n";
        result += Cli(dir, "unblock facebook");
        result += Cli(dir, "connections on");
        test::WriteBytes(dir.File("hosts"), "127.0.0.1 localhost\n");
        result += Cli(dir, "--hosts " + dir.File("hosts") + " block facebook");
        result += "own hosts file: " + Fate(site) + ", " + test::TryConnect(test::kSiteV4, 443) + "\n";
        return result;
    });
    if (!seen) GTEST_SKIP() << "no private network namespace here";
    if (*seen == "no dnsmasq") GTEST_SKIP() << "dnsmasq is not installed";
    const std::string on =
        "Closing connections is on: every block closes the open connections to the addresses of the newly blocked "
        "sites and refuses new ones to them for 90 seconds (other sites at the same addresses too).\n";
    const std::string off =
        "Closing connections is off: a block only rewrites the hosts file, and open connections stay until the "
        "programs close them.\n";
    EXPECT_EQ(*seen, "exit 0: " + on + "exit 0: " + off + "exit 0: " + off +
                         "exit 0: switched off: open, connected\n"
                         "exit 0: exit 0: " + on +
                         "exit 0: own hosts file: open, connected\n");
}

// A resolver that does not read the hosts file: the existing comparison of the section
// agrees, but programs still reach the sites.
TEST(CliConnections, CheckNamesTheBlockedHostsTheSystemsResolverAnswersOtherwise) {
    const std::optional<std::string> seen = test::InPrivateNetwork([] {
        test::TempDir dir;
        if (!test::StartDnsmasq(kFacebookAtTheSite)) return std::string("no dnsmasq");
        Cli(dir, "connections off");
        std::string result = Cli(dir, "block facebook");
        result += Cli(dir, "check");
        test::WriteBytes(test::PrivateEtc() + "/nsswitch.conf", "hosts: dns\n");
        const std::string check = Cli(dir, "check");
        // Its lines after "exit N: ", each after a line break.
        const std::string lines = "\n" + check.substr(8);
        result += check.substr(0, 8);
        // A line per host, its addresses in the resolver's order.
        const auto lineOf = [&lines](const std::string& host) {
            const std::size_t at = lines.find("\n" + host + ": blocked, but the system's resolver answers ");
            return at == std::string::npos ? std::string() : lines.substr(at + 1, lines.find('\n', at + 1) - at - 1);
        };
        const std::string www = lineOf("www.facebook.com");
        result += std::string(www.find("192.0.2.10") != std::string::npos && www.find("2001:db8::10") != std::string::npos &&
                                      www.ends_with(" (it does not read the hosts file, or a cache holds an old answer).")
                                  ? "names www.facebook.com"
                                  : "does not name www.facebook.com") +
                  "\n";
        result += std::string(lineOf("fbcdn.net").find("192.0.2.10") != std::string::npos ? "names fbcdn.net"
                                                                                          : "does not name fbcdn.net") +
                  "\n";
        // With its own hosts file the check compares the section alone.
        test::WriteBytes(dir.File("hosts"), test::ReadBytes("/etc/hosts"));
        result += Cli(dir, "--hosts " + dir.File("hosts") + " check");
        return result;
    });
    if (!seen) GTEST_SKIP() << "no private network namespace here";
    if (*seen == "no dnsmasq") GTEST_SKIP() << "dnsmasq is not installed";
    EXPECT_EQ(*seen, "exit 0: exit 0: exit 1: names www.facebook.com\nnames fbcdn.net\nexit 0: ");
}

}  // namespace
}  // namespace hushline

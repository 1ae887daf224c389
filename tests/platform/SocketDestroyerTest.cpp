// SPDX-License-Identifier: GPL-3.0-or-later
// Real sockets in a private network namespace, closed by the kernel on our word.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/SocketDestroyer.h"
#include "tests/support/PrivateNetwork.h"

namespace hushline {
namespace {

using test::Connection;

// How the client's end fares after the close: "open" when it still talks to its server,
// else the error its program meets first.
std::string Fate(const Connection& connection) {
    char byte = 0;
    const ssize_t got = ::recv(connection.client, &byte, 1, MSG_DONTWAIT);
    if (got < 0 && errno != EAGAIN) return std::string("closed (") + std::strerror(errno) + ")";
    if (got == 0) return "closed (ended)";
    return test::StillConnected(connection) ? "open" : "closed";
}

// What a connected UDP socket can still do: send to its peer, or not.
std::string UdpFate(const Connection& connection) {
    const char byte = 'x';
    return ::send(connection.client, &byte, 1, MSG_NOSIGNAL) == 1 ? "open" : "closed";
}

TEST(SocketDestroyer, ClosesTcpOfBothFamiliesAndConnectedUdpToTheAddressesOnly) {
    const std::optional<std::string> seen = test::InPrivateNetwork([] {
        const Connection tcp4 = test::Connect(test::kSiteV4, 8080);
        const Connection tcp6 = test::Connect(test::kSiteV6, 8080);
        const Connection udp4 = test::Connect(test::kSiteV4, 443, true);
        const Connection udp6 = test::Connect(test::kSiteV6, 443, true);
        const Connection other4 = test::Connect(test::kOtherSiteV4, 8080);
        const Connection other6 = test::Connect(test::kOtherSiteV6, 8080);
        const Connection otherUdp = test::Connect(test::kOtherSiteV4, 443, true);
        // A dual-stack socket reaching the IPv4 site shows it as ::ffff:192.0.2.10.
        const Connection mapped = test::Connect("::ffff:192.0.2.10", 8081);
        std::string result;
        for (const Connection* connection : {&tcp4, &tcp6, &udp4, &udp6, &other4, &other6, &otherUdp, &mapped})
            result += connection->ok ? "" : "a connection could not be made\n";
        const SocketDestroyer::Outcome outcome = SocketDestroyer::CloseConnectionsTo(
            {*IpAddress::Parse(test::kSiteV4), *IpAddress::Parse(test::kSiteV6)});
        result += "listed " + std::string(outcome.listed ? "yes" : "no") + ", closed " +
                  std::to_string(outcome.closed) + ", failed " + std::to_string(outcome.failed) + "\n";
        // The peer of a closed TCP connection is reset: its next read says so.
        char byte = 0;
        const ssize_t peerRead = ::recv(tcp4.server, &byte, 1, MSG_DONTWAIT);
        result += std::string("site's end: ") + (peerRead == 0 ? "ended" : std::strerror(errno)) + "\n";
        for (const auto& [name, connection] : {std::pair{"tcp4", &tcp4}, {"tcp6", &tcp6}, {"mapped", &mapped}})
            result += std::string(name) + " " + Fate(*connection) + "\n";
        for (const auto& [name, connection] : {std::pair{"udp4", &udp4}, {"udp6", &udp6}})
            result += std::string(name) + " " + UdpFate(*connection) + "\n";
        for (const auto& [name, connection] : {std::pair{"other4", &other4}, {"other6", &other6}})
            result += std::string(name) + " " + Fate(*connection) + "\n";
        result += "other udp " + UdpFate(otherUdp) + "\n";
        return result;
    });
    if (!seen) GTEST_SKIP() << "no private network namespace here";
    EXPECT_EQ(*seen,
              "listed yes, closed 5, failed 0\n"
              "site's end: Connection reset by peer\n"
              "tcp4 closed (Software caused connection abort)\n"
              "tcp6 closed (Software caused connection abort)\n"
              "mapped closed (Software caused connection abort)\n"
              "udp4 closed\n"
              "udp6 closed\n"
              "other4 open\n"
              "other6 open\n"
              "other udp open\n");
}

TEST(SocketDestroyer, NoAddressesCloseNothing) {
    const std::optional<std::string> seen = test::InPrivateNetwork([] {
        const Connection tcp4 = test::Connect(test::kSiteV4, 8080);
        const SocketDestroyer::Outcome outcome = SocketDestroyer::CloseConnectionsTo({});
        return std::to_string(outcome.closed) + " " + Fate(tcp4);
    });
    if (!seen) GTEST_SKIP() << "no private network namespace here";
    EXPECT_EQ(*seen, "0 open");
}

}  // namespace
}  // namespace hushline

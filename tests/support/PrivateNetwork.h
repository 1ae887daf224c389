// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tests/support/TestAddresses.h"

namespace hushline::test {

// Runs `body` in a forked child with a network namespace and a mount namespace of its
// own: loopback up with the addresses of TestAddresses.h, /etc/resolv.conf, /etc/hosts and
// /etc/nsswitch.conf replaced by copies in a folder of the child's, no system bus and no
// nscd reachable. The machine's own network, files and buses are never touched. What the
// body returns comes back; empty when such namespaces cannot be made here (not root).
std::optional<std::string> InPrivateNetwork(const std::function<std::string()>& body);

// In the namespace: the folder that holds the copies bind-mounted over /etc.
std::string PrivateEtc();

// Starts dnsmasq on 127.0.0.1:53 of the namespace, answering from the given lines of its
// own configuration ("address=/facebook.com/192.0.2.10") and from nothing else; waits
// until it answers. False when it cannot be started.
bool StartDnsmasq(const std::string& configurationLines);

// A TCP connection or a connected UDP socket from the client address to a server that
// listens on `address`:`port`; both ends open.
struct Connection {
    int client = -1;
    int server = -1;  // the accepted end (TCP); the bound socket (UDP)
    bool ok = false;
};
Connection Connect(const char* address, int port, bool udp = false);
// A TCP socket listening on `address`:`port`; -1 when it cannot be made.
int Listen(const char* address, int port);
// Whether a TCP end can still send and the other end receives it (after a reset neither).
bool StillConnected(const Connection& connection);
// What a new TCP connection to `address`:`port` from the client address meets within a
// second: "connected", "refused", "timed out" or the error's name.
std::string TryConnect(const char* address, int port);

}  // namespace hushline::test

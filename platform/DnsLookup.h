// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/IpAddress.h"
#include "platform/NameServers.h"

namespace hushline {

// Asks name servers directly for host names' IPv4 and IPv6 addresses, leaving the hosts
// file and every cache of this machine out. All questions go out at once over one
// non-blocking socket per address family, each to every server (the first good reply
// counts), with one resend of what is still open; aliases are followed. The whole lookup
// never takes longer than its bound: what has not come back by then stays unknown.
// POSIX sockets; safe from any thread.
class DnsLookup {
public:
    struct Result {
        // Per host, in the order given: every address found, each once.
        std::vector<std::vector<IpAddress>> addresses;
        // Whether every question was answered (an address, none, or "no such name")
        // before the bound.
        bool complete = false;
    };

    static Result LookUp(const std::vector<std::string>& hosts, const std::vector<NameServer>& servers,
                         std::chrono::milliseconds bound);
};

}  // namespace hushline

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/IpAddress.h"

namespace hushline {

// Asks Windows' own DNS client for host names' IPv4 and IPv6 addresses past the hosts file
// and past its cache (DnsQuery_W with DNS_QUERY_NO_HOSTS_FILE and DNS_QUERY_BYPASS_CACHE),
// so that the answer comes from the name servers Windows is set up with, over whatever it
// is set up to use for them (the adapters' servers, their order, encrypted DNS, name
// resolution policies). The questions of all names run at once on a few threads of their
// own; the lookup never takes longer than its bound: what has not come back by then stays
// unknown, and the threads still waiting end by themselves. Windows only; safe from any
// thread.
class WindowsDnsLookup {
public:
    // Per host, in the order given: the addresses of the answer's records, each once.
    // `complete` tells whether every question was answered (an address, none, or "no such
    // name") before the bound.
    struct Result {
        std::vector<std::vector<IpAddress>> addresses;
        bool complete = false;
    };

    static Result LookUp(const std::vector<std::string>& hosts, std::chrono::milliseconds bound);
};

}  // namespace hushline

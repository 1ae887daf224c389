// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

namespace hushline {

// The fixed catalogue of built-in networks and their host tables. Every entry is a host
// name (HostLines makes the lines of the hosts file from them). The first entry of a table
// is the network's main site with "www.", the second the bare domain.
struct HostTable {
    const char (*entries)[100];
    int count;
};

class Catalogue {
public:
    static constexpr int kCount = 30;
    static constexpr int kEntrySize = 100;

    // Name of network i (0 to 29) in catalogue order, exact case.
    static const char* Name(int index);
    // The host table of the catalogue network whose name equals name ignoring case; an
    // empty table (count 0) when there is none.
    static HostTable TableFor(const char* name);

    // What of a network a browser's block list covers, for the catalogue network whose name
    // equals `name` ignoring case (both empty when there is none). Every host of its table
    // lies under one of its own domains or is one of its exact hosts.
    struct BlockedNames {
        // Registrable domains that are the network's alone: each is covered with every
        // sub-domain, also those the table does not list.
        std::span<const char* const> ownDomains;
        // Hosts under a domain others share (a cloud's, a CDN's, a portal's): the hosts
        // file refuses each as that host only, and the block lists leave them to it.
        std::span<const char* const> exactHosts;
    };
    static BlockedNames BlockedNamesFor(const char* name);
};

}  // namespace hushline

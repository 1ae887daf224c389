// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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
};

}  // namespace hushline

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace hushline {

class NetworkRows;

// The host names a list blocks, each once, for the exports to DNS servers: the names of
// each network come from HostLines, the one rule the hosts file's section follows too, so
// that both always block the same names.
class NetworkHosts {
public:
    // Which rows of the list count.
    enum class Networks { Blocked, All };

    // The host names of the list's blocked rows (every row for Networks::All), row after
    // row, each name once: the first occurrence keeps its place. A row is blocked by its
    // pending status, or by its current one when nothing is pending.
    static std::vector<std::string> OfRows(const NetworkRows& rows, Networks which);
};

}  // namespace hushline

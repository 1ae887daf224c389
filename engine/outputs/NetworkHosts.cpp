// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/outputs/NetworkHosts.h"

#include <unordered_set>

#include "engine/hosts/HostLines.h"
#include "engine/hosts/HostsRewrite.h"
#include "engine/networks/NetworkRows.h"

namespace hushline {

// Walks the rows in order and gathers the host names of those that count, using a set to drop
// repetitions while the vector keeps the order.
std::vector<std::string> NetworkHosts::OfRows(const NetworkRows& rows, Networks which) {
    std::vector<std::string> hosts;
    std::unordered_set<std::string> seen;
    for (int row = 0; row < rows.RowCount(); ++row) {
        if (which == Networks::Blocked &&
            !HostsRewrite::RowIsBlocked(rows.Cell(row, kColumnStatus), rows.Cell(row, kColumnPending)))
            continue;
        const bool custom = rows.IsCustomRow(row);
        // The set takes its own copy of the name, so moving the string into the list afterwards
        // leaves later lookups intact.
        for (std::string& host :
             HostLines::HostsOf(rows.RowName(row), custom, custom ? rows.Cell(row, kColumnKey) : std::string()))
            if (seen.insert(host).second) hosts.push_back(std::move(host));
    }
    return hosts;
}

}  // namespace hushline

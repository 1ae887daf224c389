// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "engine/networks/NetworkRows.h"
#include "engine/browsers/BrowserBlockList.h"

namespace hushline::test {

// The browsers' block list while these built-in networks (by their names) are blocked.
inline BrowserBlockList BlockedNetworks(const std::vector<const char*>& names) {
    std::vector<NetworkRow> rows;
    for (const char* name : names) {
        NetworkRow row;
        row.name = name;
        row.status = kStatusBlocked;
        rows.push_back(row);
    }
    return BrowserBlockList::ForRows(rows);
}

}  // namespace hushline::test

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace hushline {

class NetworkRows;

// One network list row as plain values: what a change reads and writes off the
// user-interface thread, so that the worker never reaches into the list itself.
struct NetworkRow {
    std::string name;     // column 0 without its leading blank
    std::string status;   // "Blocked" or "Not Blocked"
    std::string pending;  // the status a change is to give it, or empty
    std::string key;      // catalogue index of a built-in network, website list of a custom one
    bool custom = false;

    // A cell read as the list's 1000-byte buffers take it.
    static std::string ReadCell(const NetworkRows& rows, int row, int column);
    // One row, each cell read so.
    static NetworkRow Take(const NetworkRows& rows, int row);
    // The rows of a list in their display order, each cell read so. User-interface thread
    // only, for the screen's list.
    static std::vector<NetworkRow> TakeAll(const NetworkRows& rows);
    // Writes every row's status back, empties its pending column and colours it as
    // settled. The list must still hold the rows TakeAll took, in the same order.
    static void SettleAll(NetworkRows& rows, const std::vector<NetworkRow>& values);
    // Whether the list's rows stand for the same networks, in the same order, as `values`
    // (names, keys and kinds alike): then SettleAll shows `values` completely.
    static bool SameNetworks(const NetworkRows& rows, const std::vector<NetworkRow>& values);
};

}  // namespace hushline

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hushline {

class NetworkRows;
struct NetworkModel;

// Rebuilds the network list from the model: the built-in networks sorted by name, then
// the custom networks in model order, each with its status and colours and no pending
// mark.
void RefreshStatusList(NetworkRows& rows, const NetworkModel& model);

// Colours a row by its status text: red on white when it is "Blocked" (any case), black
// on white otherwise.
void SetSettledColors(NetworkRows& rows, int row);

}  // namespace hushline

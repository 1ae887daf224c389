// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "engine/networks/NetworkRow.h"

namespace hushline {

class NetworkRows;
class NetworkStore;
struct NetworkModel;

// Rebuilds the network list from the model: the built-in networks sorted by name, then
// the custom networks in model order, each with its status and colours and no pending
// mark.
void RefreshStatusList(NetworkRows& rows, const NetworkModel& model);
// The rows RefreshStatusList makes of the model, as plain values in their display order,
// nothing marked: what a change works on where no list is on screen.
std::vector<NetworkRow> RowsOfModel(const NetworkModel& model);
// The catalogue and what settings.db holds now, into `model`, and its rows. False, with
// `rows` as they were and `model` holding the catalogue alone, when settings.db cannot be
// read: a change must then not take the catalogue's defaults for what is stored.
bool LoadStoredRows(NetworkStore& store, NetworkModel& model, std::vector<NetworkRow>& rows);

// Colours a row by its status text: red on white when it is "Blocked" (any case), black
// on white otherwise.
void SetSettledColors(NetworkRows& rows, int row);

}  // namespace hushline

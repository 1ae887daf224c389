// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/networks/StatusRefresh.h"

#include <string>

#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRows.h"
#include "engine/networks/NetworkStore.h"
#include "engine/networks/TextUtil.h"

namespace hushline {

void SetSettledColors(NetworkRows& rows, int row) {
    const bool blocked = IsBlockedText(rows.Cell(row, kColumnStatus));
    rows.SetRowColors(row, blocked ? kColorRed : kColorBlack, kColorWhite);
}

void RefreshStatusList(NetworkRows& rows, const NetworkModel& model) {
    rows.DeleteAllRows();
    for (std::uint32_t i = 0; i < model.builtinCount; ++i) {
        const int row = rows.InsertRow(static_cast<int>(i), std::string(" ") + model.builtinNames[i], false);
        rows.SetCell(row, kColumnStatus, StatusText(model.builtinStatus[i]));
        rows.SetCell(row, kColumnKey, std::to_string(i));
    }
    rows.RenumberRows();
    rows.SortByFirstColumn();
    rows.ShowSortMark(kColumnName, true);
    rows.RenumberRows();
    // Custom networks always follow the built-in ones, in model order.
    for (std::uint32_t j = 0; j < model.customCount; ++j) {
        const int row = rows.InsertRow(rows.RowCount(), std::string(" ") + model.customNames[j], true);
        rows.SetCell(row, kColumnKey, model.customSiteLists[j]);
        rows.SetCell(row, kColumnStatus, StatusText(model.customStatus[j]));
    }
    for (int row = 0; row < rows.RowCount(); ++row) SetSettledColors(rows, row);
}

std::vector<NetworkRow> RowsOfModel(const NetworkModel& model) {
    MemoryNetworkRows list;
    RefreshStatusList(list, model);
    return NetworkRow::TakeAll(list);
}

bool LoadStoredRows(NetworkStore& store, NetworkModel& model, std::vector<NetworkRow>& rows) {
    model.InitCatalogue();
    if (!store.ReloadNetworks(model)) return false;
    rows = RowsOfModel(model);
    return true;
}

}  // namespace hushline

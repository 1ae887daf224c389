// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/networks/NetworkRow.h"

#include "engine/networks/NetworkRows.h"
#include "engine/networks/StatusRefresh.h"
#include "engine/networks/TextLimits.h"
#include "engine/networks/TextUtil.h"

namespace hushline {

std::string NetworkRow::ReadCell(const NetworkRows& rows, int row, int column) {
    return std::string(CutToBytes(rows.Cell(row, column), kTextBytes));
}

NetworkRow NetworkRow::Take(const NetworkRows& rows, int row) {
    NetworkRow value;
    value.name = NetworkRows::NameOfCell(ReadCell(rows, row, kColumnName));
    value.status = ReadCell(rows, row, kColumnStatus);
    value.pending = ReadCell(rows, row, kColumnPending);
    value.key = ReadCell(rows, row, kColumnKey);
    value.custom = rows.IsCustomRow(row);
    return value;
}

std::vector<NetworkRow> NetworkRow::TakeAll(const NetworkRows& rows) {
    std::vector<NetworkRow> values;
    const int count = rows.RowCount();
    values.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) values.push_back(Take(rows, row));
    return values;
}

bool NetworkRow::SameNetworks(const NetworkRows& rows, const std::vector<NetworkRow>& values) {
    if (rows.RowCount() != static_cast<int>(values.size())) return false;
    for (int row = 0; row < rows.RowCount(); ++row) {
        const NetworkRow& value = values[static_cast<std::size_t>(row)];
        if (rows.IsCustomRow(row) != value.custom ||
            NetworkRows::NameOfCell(ReadCell(rows, row, kColumnName)) != value.name ||
            ReadCell(rows, row, kColumnKey) != value.key)
            return false;
    }
    return true;
}

void NetworkRow::SettleAll(NetworkRows& rows, const std::vector<NetworkRow>& values) {
    const int count = rows.RowCount() < static_cast<int>(values.size()) ? rows.RowCount()
                                                                        : static_cast<int>(values.size());
    for (int row = 0; row < count; ++row) {
        const NetworkRow& value = values[static_cast<std::size_t>(row)];
        if (rows.Cell(row, kColumnStatus) != value.status) rows.SetCell(row, kColumnStatus, value.status);
        rows.SetCell(row, kColumnPending, "");
        SetSettledColors(rows, row);
    }
}

}  // namespace hushline

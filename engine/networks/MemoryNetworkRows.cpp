// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/networks/MemoryNetworkRows.h"

#include <algorithm>

#include "engine/networks/TextUtil.h"

namespace hushline {

// Keeps the network list's rows in a vector, with texts and colours alike stored as cells, so that
// a row carries them along when it is moved. Reads outside the grid give empty values and writes
// there are ignored.
int MemoryNetworkRows::RowCount() const { return static_cast<int>(m_rows.size()); }

std::string MemoryNetworkRows::Cell(int row, int column) const {
    if (!Valid(row) || column < 0 || column >= kColumnCount) return std::string();
    return m_rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
}

void MemoryNetworkRows::SetCell(int row, int column, const std::string& text) {
    if (!Valid(row) || column < 0 || column >= kColumnCount) return;
    m_rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)] = text;
}

void MemoryNetworkRows::DeleteAllRows() { m_rows.clear(); }

// A position outside 0 to RowCount() appends: with 3 rows, both -1 and 7 insert at 3, and 3 is
// returned, so callers must use the result.
int MemoryNetworkRows::InsertRow(int row, const std::string& nameText, bool custom) {
    if (row < 0 || row > RowCount()) row = RowCount();
    Row added;
    added.cells[kColumnName] = nameText;
    added.custom = custom;
    m_rows.insert(m_rows.begin() + row, std::move(added));
    return row;
}

bool MemoryNetworkRows::IsCustomRow(int row) const { return Valid(row) && m_rows[static_cast<std::size_t>(row)].custom; }

// Colours are stored as signed decimal text: 0xFFFFFFFF becomes "-1".
void MemoryNetworkRows::SetRowColors(int row, std::uint32_t textColor, std::uint32_t backColor) {
    SetCell(row, kTextColorColumn, std::to_string(static_cast<std::int32_t>(textColor)));
    SetCell(row, kBackColorColumn, std::to_string(static_cast<std::int32_t>(backColor)));
}

// The stable sort keeps rows with equal names in their former order; renumbering afterwards makes
// itemData match the new positions.
bool MemoryNetworkRows::SortByFirstColumn() {
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const Row& a, const Row& b) {
        return CompareNoCase(a.cells[kColumnName], b.cells[kColumnName]) < 0;
    });
    RenumberRows();
    return true;
}

int MemoryNetworkRows::RenumberRows() {
    for (std::size_t i = 0; i < m_rows.size(); ++i) m_rows[i].itemData = static_cast<int>(i);
    return RowCount();
}

void MemoryNetworkRows::ShowSortMark(int /*column*/, bool /*ascending*/) {}

}  // namespace hushline

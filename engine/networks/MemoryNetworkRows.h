// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/networks/NetworkRows.h"

namespace hushline {

// The network list as a plain table, for the command line and the engine's tests. Its
// columns are those of the screen list: 0 to 3 as the row layout, 4 the background and
// 5 the text colour as signed decimal text.
class MemoryNetworkRows final : public NetworkRows {
public:
    static constexpr int kBackColorColumn = 4;
    static constexpr int kTextColorColumn = 5;
    static constexpr int kColumnCount = 6;

    int RowCount() const override;
    std::string Cell(int row, int column) const override;
    void SetCell(int row, int column, const std::string& text) override;
    void DeleteAllRows() override;
    int InsertRow(int row, const std::string& nameText, bool custom) override;
    bool IsCustomRow(int row) const override;
    void SetRowColors(int row, std::uint32_t textColor, std::uint32_t backColor) override;
    bool SortByFirstColumn() override;
    int RenumberRows() override;
    // A table shows no sort mark.
    void ShowSortMark(int column, bool ascending) override;

private:
    struct Row {
        std::array<std::string, kColumnCount> cells;
        bool custom = false;
        int itemData = 0;
    };
    bool Valid(int row) const { return row >= 0 && row < static_cast<int>(m_rows.size()); }

    std::vector<Row> m_rows;
};

}  // namespace hushline

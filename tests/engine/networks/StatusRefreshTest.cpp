// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/StatusRefresh.h"
#include "engine/networks/TextUtil.h"

namespace hushline {
namespace {

// A plain table's rows, keeping the sort marks the calls show (the table itself shows
// none).
class MarkedRows final : public NetworkRows {
public:
    // Only a reference to the table is kept, so the table must outlive the wrapper. Calls other
    // than ShowSortMark go straight to it, which lets a test read the outcome from the table
    // itself.
    explicit MarkedRows(MemoryNetworkRows& rows) : table(rows) {}
    int RowCount() const override { return table.RowCount(); }
    std::string Cell(int row, int column) const override { return table.Cell(row, column); }
    void SetCell(int row, int column, const std::string& text) override { table.SetCell(row, column, text); }
    void DeleteAllRows() override { table.DeleteAllRows(); }
    int InsertRow(int row, const std::string& nameText, bool custom) override {
        return table.InsertRow(row, nameText, custom);
    }
    bool IsCustomRow(int row) const override { return table.IsCustomRow(row); }
    void SetRowColors(int row, std::uint32_t textColor, std::uint32_t backColor) override {
        table.SetRowColors(row, textColor, backColor);
    }
    bool SortByFirstColumn() override { return table.SortByFirstColumn(); }
    int RenumberRows() override { return table.RenumberRows(); }
    // Recorded here and not passed on. The list grows with each call and DeleteAllRows leaves it
    // alone, so a test that counts marks needs a fresh wrapper.
    void ShowSortMark(int column, bool ascending) override { marks.emplace_back(column, ascending); }

    MemoryNetworkRows& table;
    std::vector<std::pair<int, bool>> marks;
};

class StatusRefresh : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test and calls SetUp after the members exist, so a
    // status set in a test body comes after InitCatalogue and stays.
    void SetUp() override { model->InitCatalogue(); }
    std::unique_ptr<NetworkModel> model = std::make_unique<NetworkModel>();
    MemoryNetworkRows rows;
};

TEST_F(StatusRefresh, BuiltInRowsComeSortedByNameWithTheirCatalogueIndexAsKey) {
    MarkedRows marked(rows);
    RefreshStatusList(marked, *model);
    ASSERT_EQ(rows.RowCount(), 30);
    // The order ignores case. " YouTube" comes before " YY" because 'o' sorts before 'y'; by plain
    // byte values the capital 'Y' would come first and swap rows 28 and 29.
    EXPECT_EQ(rows.Cell(0, kColumnName), " Badoo");
    EXPECT_EQ(rows.Cell(1, kColumnName), " Crunchyroll");
    EXPECT_EQ(rows.Cell(2, kColumnName), " Facebook");
    EXPECT_EQ(rows.Cell(28, kColumnName), " YouTube");
    EXPECT_EQ(rows.Cell(29, kColumnName), " YY");
    for (int row = 0; row < rows.RowCount(); ++row) {
        // Name cells carry one leading blank that the catalogue names lack, so it is cut off
        // before the lookup.
        const std::string name = rows.Cell(row, kColumnName).substr(1);
        EXPECT_EQ(rows.Cell(row, kColumnKey), std::to_string(model->FindBuiltin(name.c_str()))) << name;
        EXPECT_FALSE(rows.IsCustomRow(row));
        if (row > 0) {
            // Strictly below zero, so two neighbours that differ only in case would fail as well.
            EXPECT_LT(CompareNoCase(rows.Cell(row - 1, kColumnName), rows.Cell(row, kColumnName)), 0) << row;
        }
    }
    // Comparing the whole list also proves that one refresh shows the mark exactly once.
    EXPECT_EQ(marked.marks, (std::vector<std::pair<int, bool>>{{kColumnName, true}})) << "the name column, ascending";
}

TEST_F(StatusRefresh, StatusesAndColoursFollowTheModel) {
    model->builtinStatus[20] = 1;  // Mix
    model->builtinStatus[0] = 7;   // anything but 1 is not blocked
    RefreshStatusList(rows, *model);
    for (int row = 0; row < rows.RowCount(); ++row) {
        // Sorting moves rows away from their catalogue index, so the row is found by name and not
        // by position 20.
        const bool mix = rows.Cell(row, kColumnName) == " Mix";
        // Checked in both directions: the key "20" stands in the Mix row and in no other.
        EXPECT_EQ(rows.Cell(row, kColumnKey) == "20", mix);
        EXPECT_EQ(rows.Cell(row, kColumnStatus), mix ? "Blocked" : "Not Blocked");
        EXPECT_EQ(rows.Cell(row, MemoryNetworkRows::kTextColorColumn), mix ? "255" : "0");
        EXPECT_EQ(rows.Cell(row, MemoryNetworkRows::kBackColorColumn), "16777215");
        EXPECT_EQ(rows.Cell(row, kColumnPending), "");
    }
}

TEST_F(StatusRefresh, CustomRowsFollowInModelOrderAndARefreshDropsPendingMarks) {
    // Zeta goes in before Aardvark, so a sort that took in the custom rows would swap rows 30 and
    // 31.
    model->AddCustom("Zeta", "z.example", 1);
    model->AddCustom("Aardvark", "a.example,b.example", 0);
    model->AddCustom("Tiny", "a.b", 0);
    RefreshStatusList(rows, *model);
    ASSERT_EQ(rows.RowCount(), 33);
    EXPECT_EQ(rows.Cell(30, kColumnName), " Zeta");
    EXPECT_EQ(rows.Cell(30, kColumnStatus), "Blocked");
    EXPECT_EQ(rows.Cell(30, MemoryNetworkRows::kTextColorColumn), "255");
    EXPECT_EQ(rows.Cell(31, kColumnName), " Aardvark");
    // The key of a custom row is its website list, where a built-in row has its catalogue index.
    EXPECT_EQ(rows.Cell(31, kColumnKey), "a.example,b.example");
    EXPECT_EQ(rows.Cell(32, kColumnKey), "a.b");
    for (int row = 30; row < 33; ++row) EXPECT_TRUE(rows.IsCustomRow(row));

    // Row 2 gets a pending mark and another background by hand. The model knows nothing of either,
    // so the second refresh must bring back the model's state.
    rows.SetCell(2, kColumnPending, "Blocked");
    rows.SetRowColors(2, kColorBlack, kColorRed);
    RefreshStatusList(rows, *model);
    EXPECT_EQ(rows.Cell(2, kColumnPending), "");
    EXPECT_EQ(rows.Cell(2, kColumnStatus), "Not Blocked");
    EXPECT_EQ(rows.Cell(2, MemoryNetworkRows::kBackColorColumn), "16777215");
}

}  // namespace
}  // namespace hushline

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/StatusRefresh.h"
#include "engine/networks/TextUtil.h"

namespace hushline {
namespace {

class StatusRefresh : public ::testing::Test {
protected:
    void SetUp() override { model->InitCatalogue(); }
    std::unique_ptr<NetworkModel> model = std::make_unique<NetworkModel>();
    MemoryNetworkRows rows;
};

TEST_F(StatusRefresh, BuiltInRowsComeSortedByNameWithTheirCatalogueIndexAsKey) {
    RefreshStatusList(rows, *model);
    ASSERT_EQ(rows.RowCount(), 30);
    EXPECT_EQ(rows.Cell(0, kColumnName), " Badoo");
    EXPECT_EQ(rows.Cell(1, kColumnName), " Crunchyroll");
    EXPECT_EQ(rows.Cell(2, kColumnName), " Facebook");
    EXPECT_EQ(rows.Cell(28, kColumnName), " YouTube");
    EXPECT_EQ(rows.Cell(29, kColumnName), " YY");
    for (int row = 0; row < rows.RowCount(); ++row) {
        const std::string name = rows.Cell(row, kColumnName).substr(1);
        EXPECT_EQ(rows.Cell(row, kColumnKey), std::to_string(model->FindBuiltin(name.c_str()))) << name;
        EXPECT_FALSE(rows.IsCustomRow(row));
        if (row > 0) {
            EXPECT_LT(CompareNoCase(rows.Cell(row - 1, kColumnName), rows.Cell(row, kColumnName)), 0) << row;
        }
    }
    EXPECT_EQ(rows.SortMarkColumn(), kColumnName);
    EXPECT_TRUE(rows.SortMarkAscending());
}

TEST_F(StatusRefresh, StatusesAndColoursFollowTheModel) {
    model->builtinStatus[20] = 1;  // Mix
    model->builtinStatus[0] = 7;   // anything but 1 is not blocked
    RefreshStatusList(rows, *model);
    for (int row = 0; row < rows.RowCount(); ++row) {
        const bool mix = rows.Cell(row, kColumnName) == " Mix";
        EXPECT_EQ(rows.Cell(row, kColumnKey) == "20", mix);
        EXPECT_EQ(rows.Cell(row, kColumnStatus), mix ? "Blocked" : "Not Blocked");
        EXPECT_EQ(rows.Cell(row, MemoryNetworkRows::kTextColorColumn), mix ? "255" : "0");
        EXPECT_EQ(rows.Cell(row, MemoryNetworkRows::kBackColorColumn), "16777215");
        EXPECT_EQ(rows.Cell(row, kColumnPending), "");
    }
}

TEST_F(StatusRefresh, CustomRowsFollowInModelOrderAndARefreshDropsPendingMarks) {
    model->AddCustom("Zeta", "z.example", 1);
    model->AddCustom("Aardvark", "a.example,b.example", 0);
    model->AddCustom("Tiny", "a.b", 0);
    RefreshStatusList(rows, *model);
    ASSERT_EQ(rows.RowCount(), 33);
    EXPECT_EQ(rows.Cell(30, kColumnName), " Zeta");
    EXPECT_EQ(rows.Cell(30, kColumnStatus), "Blocked");
    EXPECT_EQ(rows.Cell(30, MemoryNetworkRows::kTextColorColumn), "255");
    EXPECT_EQ(rows.Cell(31, kColumnName), " Aardvark");
    EXPECT_EQ(rows.Cell(31, kColumnKey), "a.example,b.example");
    EXPECT_EQ(rows.Cell(32, kColumnKey), "a.b");
    for (int row = 30; row < 33; ++row) EXPECT_TRUE(rows.IsCustomRow(row));

    rows.SetCell(2, kColumnPending, "Blocked");
    rows.SetRowColors(2, kColorBlack, kColorRed);
    RefreshStatusList(rows, *model);
    EXPECT_EQ(rows.Cell(2, kColumnPending), "");
    EXPECT_EQ(rows.Cell(2, kColumnStatus), "Not Blocked");
    EXPECT_EQ(rows.Cell(2, MemoryNetworkRows::kBackColorColumn), "16777215");
}

}  // namespace
}  // namespace hushline

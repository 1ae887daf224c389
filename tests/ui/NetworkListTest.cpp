// SPDX-License-Identifier: GPL-3.0-or-later
// CTest label: threads (the worker and the user-interface thread meet here; run under ThreadSanitizer)
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>

#include "engine/networks/NetworkRows.h"
#include "res/ResourceIds.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CHeaderCtrlEx.h"

namespace hushline::ui {
namespace {

using namespace test;

// Checks the list of networks in a started main window: its rows, columns and header, what it
// tells its view, and how it sorts. Each test first calls Start with the networks to store as
// blocked and the custom ones to add, because the settings must be written before the window reads
// them. The tests then read cells back by row and column, or click headers and refresh, and
// compare the order of the names. The list belongs to the window, and the fixture only keeps a
// pointer to it.
class NetworkList : public ::testing::Test {
protected:
    void Start(const std::vector<std::string>& blocked = {},
               const std::vector<std::pair<std::string, std::string>>& custom = {}) {
        PrepareSettings(dir.Paths(), blocked, custom);
        dialog = StartMainWindow(dir.Paths(), &messages, &launcher);
        ASSERT_NE(dialog, nullptr);
        list = &NetworkListOf(*dialog);
    }
    // The qualifier is needed: inside the class this method's name hides the free function, and a
    // plain call would look no further.
    void ClickHeader(int column) const { test::ClickHeader(*list, column); }

    TempDir dir;
    RecordingMessageOwner messages;
    RecordingLauncher launcher;
    std::unique_ptr<CRavelinDlg> dialog;
    // Null until Start has run, and valid only as long as the window lives.
    CEnhancedListCtrl* list = nullptr;
};

TEST_F(NetworkList, ShowsTheThirtyNetworksInNameOrderWithTheirStatus) {
    Start({"Facebook", "YY"});
    const std::vector<std::string> names = RowNames(*list);
    ASSERT_EQ(names.size(), 30u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"Badoo", "Crunchyroll", "Facebook"}));
    EXPECT_EQ(names.back(), "YY");
    EXPECT_EQ(names[28], "YouTube");
    for (int row = 0; row < list->RowCount(); ++row) {
        const bool blocked = names[row] == "Facebook" || names[row] == "YY";
        SCOPED_TRACE(names[row]);
        // The cell's text begins with a space, which RowNames leaves out. A lookup by name has to
        // allow for it.
        EXPECT_EQ(list->Cell(row, kColumnName), " " + names[row]);
        EXPECT_EQ(list->Cell(row, kColumnStatus), blocked ? "Blocked" : "Not Blocked");
        EXPECT_EQ(list->Cell(row, kColumnPending), "");
        EXPECT_EQ(ColorsOf(*list, row), blocked ? "red on white" : "black on white");
        // The data equals the row number as long as the rows stand in their starting order.
        EXPECT_EQ(list->ItemData(row), row);
        // Equal cache keys mean that the rows share one image instead of each holding a copy.
        EXPECT_EQ(list->RowImage(row).cacheKey(), list->RowImage(0).cacheKey()) << "the same image on every row";
    }
    EXPECT_EQ(list->Cell(RowNamed(*list, "Mix"), kColumnKey), "20") << "the key is the catalogue index";
    EXPECT_TRUE(messages.messages.empty());
}

// Cells changed in a batch (Block All's marks, the settled rows) are told to the view once,
// for the whole list, when the batch ends; a row that comes in a batch all the same is laid
// out with the others.
TEST_F(NetworkList, ABatchOfChangesIsToldOnceWhenItEnds) {
    Start();
    // The spies are attached before the batch opens, so no signal from within it can be missed.
    QSignalSpy changed(list->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy laidOut(list->model(), &QAbstractItemModel::layoutChanged);
    {
        // The batch ends when this object goes out of scope, so the braces decide when the view is
        // told.
        const CEnhancedListCtrl::BatchedChanges batch(*list);
        for (int row = 0; row < list->RowCount(); ++row) {
            list->SetCell(row, kColumnPending, "Blocked");
            list->SetRowColors(row, kColorBlack, kColorRed);
        }
        // Checked while the batch is still open, after every row has already been changed.
        EXPECT_EQ(changed.count(), 0);
    }
    ASSERT_EQ(changed.count(), 1);
    // The signal names the top left and bottom right cells of what changed. For 30 rows and 7
    // columns the last one is row 29, column 6.
    const QModelIndex last = list->model()->index(list->RowCount() - 1, list->columnCount() - 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), list->model()->index(0, 0));
    EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>(), last);
    EXPECT_EQ(list->Cell(29, kColumnPending), "Blocked");
    EXPECT_EQ(ColorsOf(*list, 29), "black on red");
    // Changed text and colours move no row, so no new layout is announced.
    EXPECT_EQ(laidOut.count(), 0);

    {
        const CEnhancedListCtrl::BatchedChanges batch(*list);
        // The row number -1 appends: with 30 rows before it, the new one is found at index 30.
        list->InsertItem(-1, " Extra");
    }
    EXPECT_EQ(laidOut.count(), 1);
    QTreeWidgetItem* extra = list->topLevelItem(30);
    ASSERT_NE(extra, nullptr);
    // A row the view has not laid out has an empty rectangle, so this fails if the insertion
    // stayed unknown to it.
    EXPECT_FALSE(list->visualItemRect(extra).isEmpty()) << "the view knows the row";
}

TEST_F(NetworkList, CustomNetworksFollowTheBuiltInOnesInStoredOrder) {
    // Given against the alphabet, so that sorting the custom networks by name would swap them and
    // fail the test.
    Start({}, {{"Zebra", "zebra.example"}, {"Aardvark", "aardvark.example,www.aardvark.example"}});
    const std::vector<std::string> names = RowNames(*list);
    ASSERT_EQ(names.size(), 32u);
    EXPECT_EQ(names[29], "YY");
    EXPECT_EQ(names[30], "Zebra");
    EXPECT_EQ(names[31], "Aardvark");
    // A custom row's key is its list of addresses, where a built-in row has its catalogue index.
    EXPECT_EQ(list->Cell(31, kColumnKey), "aardvark.example,www.aardvark.example");
    EXPECT_TRUE(list->IsCustomRow(31));
    // Row 29 is the last built-in one, so this and the line above hold the border from both sides.
    EXPECT_FALSE(list->IsCustomRow(29));
}

TEST_F(NetworkList, ColumnsHeaderAndTooltipAreSetUp) {
    Start();
    struct Column {
        const char* title;
        int width;
        int sortKind;
        bool userMayResize;
    };
    const Column columns[] = {
        {"Social Network", 370, CEnhancedListCtrl::kSortText, true},
        {"Current Status", 345, CEnhancedListCtrl::kSortText, true},  // 30 rows: more than 11
        {"", 0, CEnhancedListCtrl::kSortNone, false},
        {"", 0, CEnhancedListCtrl::kSortNone, false},
        {"Back Color Code", 0, CEnhancedListCtrl::kSortNone, false},
        {"Text Color Code", 0, CEnhancedListCtrl::kSortNone, false},
        // After them all: what holds the network, drawn beside its status.
        {"", 0, CEnhancedListCtrl::kSortNone, false},
    };
    // Fatal, because the loop runs over the list's columns and uses the same index in the table.
    ASSERT_EQ(list->columnCount(), static_cast<int>(std::size(columns)));
    for (int i = 0; i < list->columnCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->headerItem()->text(i).toStdString(), columns[i].title);
        EXPECT_EQ(list->columnWidth(i), columns[i].width);
        EXPECT_EQ(list->SortKindOf(i), columns[i].sortKind);
        // The list reports refusals, the table permissions, hence the negation.
        EXPECT_EQ(list->IsTrackRefused(i), !columns[i].userMayResize);
    }
    EXPECT_TRUE(DrawsColorsFrom(*list, 4, 5)) << "back colour in the fifth column, text in the sixth";
    // Full-row selection with the focus drawn across the row, columns the user may drag.
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(list->allColumnsShowFocus());
    EXPECT_TRUE(list->Header().sectionsMovable()) << "the user may reorder the columns";
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list->Header().height(), 30);
    // 12 is the height of the character cell, not of the characters.
    EXPECT_LE(QFontMetrics(list->Header().font()).height(), 12);
    // The lower bound catches a font that came out too small: 10, 11 and 12 pass.
    EXPECT_GE(QFontMetrics(list->Header().font()).height(), 10);
    EXPECT_EQ(list->Header().font().weight(), 600);
    EXPECT_EQ(list->TooltipText(), "Right click here for more options...");
    EXPECT_EQ(list->iconSize(), QSize(24, 24));
    // The header starts out marked as sorted by name ascending, which is why a first click on that
    // column turns the order round.
    EXPECT_EQ(list->Header().sortIndicatorSection(), 0);
    EXPECT_EQ(list->Header().sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST_F(NetworkList, TheFirstHeaderClickAfterARefreshSortsDescendingAndRefreshRestoresTheOrder) {
    Start({}, {{"Alpha", "alpha.example"}});
    // The name column already counts as ascending, so a single click gives descending order, with
    // YY first.
    ClickHeader(kColumnName);
    std::vector<std::string> names = RowNames(*list);
    ASSERT_EQ(names.size(), 31u);
    EXPECT_EQ(names.front(), "YY");
    EXPECT_EQ(names.back(), "Alpha") << "a header click sorts the custom rows too";
    EXPECT_EQ(list->Header().sortIndicatorOrder(), Qt::DescendingOrder);

    // A column that was not the sorted one begins ascending, whatever direction the previous
    // column had.
    ClickHeader(kColumnStatus);
    EXPECT_EQ(list->Header().sortIndicatorSection(), kColumnStatus);
    EXPECT_EQ(list->Header().sortIndicatorOrder(), Qt::AscendingOrder);

    QTest::keyClick(dialog.get(), Qt::Key_Return);  // Enter refreshes
    names = RowNames(*list);
    EXPECT_EQ(names.front(), "Badoo");
    // Alpha comes before Badoo in the alphabet and still stands last: the refresh restores
    // built-in rows followed by custom ones and does not sort them together.
    EXPECT_EQ(names.back(), "Alpha");
    EXPECT_EQ(list->Header().sortIndicatorSection(), kColumnName);
    EXPECT_EQ(list->Header().sortIndicatorOrder(), Qt::AscendingOrder);
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
}  // namespace hushline::ui

// SPDX-License-Identifier: GPL-3.0-or-later
// CTest label: threads (the worker and the user-interface thread meet here; run under ThreadSanitizer)
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

#include "engine/networks/NetworkRows.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CHeaderCtrlEx.h"

namespace hushline::ui {
namespace {

using test::ColorsOf;

// A window holding a list with the columns Name (text), Size (integer) and Note (no
// sort), the colour columns after them, and an edit field to hold the focus elsewhere.
struct ListWindow {
    // The colour columns are enabled after the three named ones, which gives them the indexes 3
    // and 4 that the tests rely on. Columns 0 and 1 get a sort kind; Note is left without one so
    // that a click on it can be tested as ignored.
    ListWindow() {
        auto* layout = new QVBoxLayout(&window);
        list = new CEnhancedListCtrl(&window);
        edit = new QLineEdit(&window);
        layout->addWidget(list);
        layout->addWidget(edit);
        list->AppendColumn("Name", 120);
        list->AppendColumn("Size", 80);
        list->AppendColumn("Note", 60);
        list->EnableColorColumns();
        list->SetSortKind(0, CEnhancedListCtrl::kSortText);
        list->SetSortKind(1, CEnhancedListCtrl::kSortInteger);
        window.resize(400, 300);
    }
    // Rows are appended at the current row count, so they stand in the order given until something
    // sorts them. The false leaves a row without the custom mark, and the Note cell is not filled.
    // Renumbering follows once, after the last row.
    void Fill(const std::vector<std::pair<std::string, std::string>>& rows) {
        for (const auto& [name, size] : rows) {
            const int row = list->InsertRow(list->RowCount(), name, false);
            list->SetCell(row, 1, size);
        }
        list->RenumberRows();
    }
    // Needed by tests that read pixels, send mouse events or wait for the focus. Tests that look
    // just at cells, colours or header formats leave the window hidden.
    void Show() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Reads the cells from the top row down, so comparing the result checks the order of the rows
    // as well as their texts.
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> cells;
        for (int row = 0; row < list->RowCount(); ++row) cells.push_back(list->Cell(row, column));
        return cells;
    }
    void ClickHeader(int column) const { test::ClickHeader(*list, column); }

    // Parent of the list and the edit field, and so their owner: the two raw pointers stay valid
    // as long as this struct and are not deleted separately.
    QWidget window;
    CEnhancedListCtrl* list;
    QLineEdit* edit;
};

// Where the list puts its colour columns: after the window's three.
constexpr int kBackColorColumn = 3;
// The cells stand in the order back, text, whereas SetRowColors takes the text colour first.
constexpr int kTextColorColumn = 4;

// Unsorted in both columns. The sizes tell a numeric sort from a textual one: by number they run
// -2, 7, 30, 100, while as text "100" would come before "30" and "7".
const std::vector<std::pair<std::string, std::string>> kRows = {
    {"pear", "30"}, {"Apple", "7"}, {"fig", "100"}, {"banana", "-2"}};

TEST(EnhancedListColors, ColourColumnsComeAfterTheOwnersColumnsOnce) {
    ListWindow w;
    w.list->InsertRow(0, "row", false);
    // Colours are decimal numbers with red in the lowest byte: 16777215 is 0xFFFFFF, white, and
    // 255 is 0x0000FF, red.
    w.list->SetCell(0, 3, "16777215");
    w.list->SetCell(0, 4, "255");
    EXPECT_EQ(ColorsOf(*w.list, 0), "red on white") << "back colour in the fourth, text in the fifth";
    EXPECT_EQ(w.list->headerItem()->text(3).toStdString(), "Back Color Code");
    EXPECT_EQ(w.list->headerItem()->text(4).toStdString(), "Text Color Code");
    EXPECT_EQ(w.list->columnWidth(3), 0);
    EXPECT_EQ(w.list->columnWidth(4), 0);
    // A second call must not add another pair: three named columns and two for colours stay five.
    w.list->EnableColorColumns();
    EXPECT_EQ(w.list->columnCount(), 5);
}

TEST(EnhancedListColors, NothingIsStoredBeforeTheColourColumnsExist) {
    // Built directly because ListWindow enables the colour columns in its constructor.
    CEnhancedListCtrl list;
    list.AppendColumn("Name", 100);
    list.InsertRow(0, "row", false);
    list.SetRowColors(0, kColorRed, kColorWhite);
    EXPECT_EQ(list.columnCount(), 1);
    EXPECT_EQ(ColorsOf(list, 0), "none");
}

TEST(EnhancedListColors, BothCellsOrNoColoursAtAll) {
    struct Case {
        const char* text;
        const char* back;
        const char* expected;
    };
    // An empty cell differs from "0": the one means no colour and cancels the other cell too, the
    // other is black.
    const Case cases[] = {
        {"", "", "none"},
        {"255", "", "none"},
        {"", "16777215", "none"},
        {"255", "16777215", "red on white"},
        {"0", "255", "black on red"},
        {"no number", "255", "black on red"},  // a cell that holds no number reads as black
    };
    ListWindow w;
    w.Fill({{"row", "1"}});
    // Both cells are written for each case, so the single row carries nothing over from the case
    // before.
    for (const Case& c : cases) {
        w.list->SetCell(0, kTextColorColumn, c.text);
        w.list->SetCell(0, kBackColorColumn, c.back);
        EXPECT_EQ(ColorsOf(*w.list, 0), c.expected) << "text '" << c.text << "' back '" << c.back << "'";
    }
}

TEST(EnhancedListColors, SetRowColorsWritesSignedDecimalCellsThatTravelWithTheRow) {
    ListWindow w;
    w.Fill(kRows);
    w.list->SetRowColors(0, kColorRed, kColorWhite);  // "pear"
    EXPECT_EQ(w.list->Cell(0, kTextColorColumn), "255");
    EXPECT_EQ(w.list->Cell(0, kBackColorColumn), "16777215");
    // The value is stored as a signed 32-bit number, so 0xFFFFFFFF becomes "-1" and not
    // "4294967295".
    w.list->SetRowColors(1, 0x00FF6600u, 0xFFFFFFFFu);
    EXPECT_EQ(w.list->Cell(1, kBackColorColumn), "-1");

    ASSERT_TRUE(w.list->SortByFirstColumn());
    EXPECT_EQ(w.Column(0), (std::vector<std::string>{"Apple", "banana", "fig", "pear"}));
    // "pear" has moved from row 0 to row 3 and kept its colours. Row 1 was coloured before the
    // sort but now holds "banana", which never was, so the colours belong to the row and not to
    // its position.
    EXPECT_EQ(ColorsOf(*w.list, 3), "red on white");
    EXPECT_EQ(ColorsOf(*w.list, 1), "none");
}

// Whether some pixel of the area is close to the colour.
bool HasPixelNear(const QImage& image, const QRect& area, QColor color) {
    // QRect's bottom and right are the last pixels inside it, hence the inclusive bounds; an empty
    // area is not entered and gives false. A difference below 40 per channel still counts as near,
    // which lets slightly blended glyph pixels match.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - color.red()) < 40 && std::abs(pixel.green() - color.green()) < 40 &&
                std::abs(pixel.blue() - color.blue()) < 40)
                return true;
        }
    return false;
}

TEST(EnhancedListColors, RowsAreDrawnInTheirColours) {
    ListWindow w;
    w.Fill({{"blocked row", "1"}, {"pending row", "2"}, {"plain row", "3"}});
    w.list->SetRowColors(0, kColorRed, kColorWhite);
    w.list->SetRowColors(1, kColorBlack, kColorRed);
    w.Show();
    // The viewport is grabbed, not the whole list, because visualItemRect gives viewport
    // coordinates; the header would shift them.
    const QImage image = w.list->viewport()->grab().toImage();
    // The row's rectangle narrowed to the first column, where the text is, and clipped to the
    // image so that no pixel outside it is read.
    auto rowRect = [&](int row) {
        const QRect rect = w.list->visualItemRect(w.list->topLevelItem(row));
        return QRect(0, rect.top(), w.list->columnWidth(0), rect.height()) & image.rect();
    };
    EXPECT_TRUE(HasPixelNear(image, rowRect(0), Qt::red)) << "red text";
    EXPECT_FALSE(HasPixelNear(image, rowRect(2), Qt::red));
    const QRect pending = rowRect(1);
    // Sampled near the right end of the column, away from the start of the text, so the background
    // can be compared exactly.
    EXPECT_EQ(image.pixelColor(pending.right() - 2, pending.center().y()), QColor(Qt::red)) << "red background";
}

TEST(EnhancedListColors, ASelectedRowShowsItsImageUntinted) {
    ListWindow w;
    QPixmap green(24, 24);
    // A single flat colour, so any blending with the selection colour would show in the centre
    // pixel.
    green.fill(QColor(0, 160, 0));
    w.list->SetSmallImageList({green});
    w.Fill({{"selected", "1"}, {"not selected", "2"}});
    w.list->topLevelItem(0)->setSelected(true);
    w.Show();
    const QImage image = w.list->viewport()->grab().toImage();
    // The centre of the icon: 12 is half of its 24 pixels, and 4 allows for the space to its left.
    auto iconCenter = [&](int row) {
        const QRect rect = w.list->visualItemRect(w.list->topLevelItem(row));
        return QPoint(rect.left() + 4 + 12, rect.center().y());
    };
    // The unselected row comes first to prove that the sample point hits the icon; a failure on
    // the selected row alone then means a tint.
    EXPECT_EQ(image.pixelColor(iconCenter(1)), QColor(0, 160, 0));
    EXPECT_EQ(image.pixelColor(iconCenter(0)), QColor(0, 160, 0));
}

TEST(EnhancedListSorting, CompareBySortKind) {
    struct Case {
        int kind;
        const char* a;
        const char* b;
        int expected;
    };
    using L = CEnhancedListCtrl;
    // Text ignores case. Integers skip leading spaces and stop at the first other character, and
    // text without a number counts as 0. Leading digits drop other characters but stop at a space:
    // "1,234 KB" reads as 1234 and "v1.2" as 12, while "12 345" reads as 12 and so sorts before
    // "13". Dates are day, month, year with any of three separators, compared from the year down.
    // The unknown kind 7 makes everything equal, as kSortNone does.
    const Case cases[] = {
        {L::kSortNone, "a", "b", 0},
        {L::kSortText, "apple", "Banana", -1},
        {L::kSortText, "ABC", "abc", 0},
        {L::kSortText, "Zeta", "alpha", 1},
        {L::kSortInteger, "10", "9", 1},
        {L::kSortInteger, "-5", "3", -1},
        {L::kSortInteger, "  42 apples", "42", 0},
        {L::kSortInteger, "none", "0", 0},
        {L::kSortLeadingDigits, "1,234 KB", "999 KB", 1},
        {L::kSortLeadingDigits, "12 345", "13", -1},
        {L::kSortLeadingDigits, "v1.2", "12", 0},
        {L::kSortDate, "31/12/2020", "01/01/2021", -1},
        {L::kSortDate, "15.06.2021", "14.07.2021", -1},
        {L::kSortDate, "02-03-2021", "01-03-2021", 1},
        {L::kSortDate, "05/05/2005", "05/05/2005", 0},
        {7, "a", "b", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CEnhancedListCtrl::CompareByKind(c.kind, c.a, c.b), c.expected)
            << "kind " << c.kind << ": " << c.a << " vs " << c.b;
}

// The lists of one owner share its sort state, as the main window's lists do.
TEST(EnhancedListSorting, HeaderClicksAlternateOneDirectionSharedByAllLists) {
    // Declared before both windows so that it outlives the lists that share it.
    ListSortState shared;
    ListWindow first;
    first.list->ShareSortState(shared);
    first.Fill(kRows);
    ListWindow second;
    second.list->ShareSortState(shared);
    second.Fill({{"b", "1"}, {"c", "2"}, {"a", "3"}});
    first.Show();
    second.Show();
    ASSERT_TRUE(first.list->SortByFirstColumn());
    EXPECT_EQ(first.Column(0), (std::vector<std::string>{"Apple", "banana", "fig", "pear"}));

    struct Click {
        ListWindow* window;
        int column;
        std::vector<std::string> expected;  // the clicked column afterwards
        bool ascending;
    };
    // A click flips the shared direction, whichever list or column it hits, starting from the
    // ascending sort above: down, up, down, up, down. A newly clicked column therefore does not
    // begin with ascending. The last click sorts the first list downwards because the click on the
    // second list had just turned the direction up.
    const Click clicks[] = {
        {&first, 0, {"pear", "fig", "banana", "Apple"}, false},
        {&first, 1, {"-2", "7", "30", "100"}, true},
        {&first, 1, {"100", "30", "7", "-2"}, false},
        {&second, 0, {"a", "b", "c"}, true},
        {&first, 0, {"pear", "fig", "banana", "Apple"}, false},
    };
    for (const Click& click : clicks) {
        click.window->ClickHeader(click.column);
        SCOPED_TRACE("click on column " + std::to_string(click.column));
        EXPECT_EQ(click.window->Column(click.column), click.expected);
        EXPECT_EQ(shared.Ascending(), click.ascending);
        EXPECT_EQ(click.window->list->Header().sortIndicatorSection(), click.column);
        EXPECT_EQ(click.window->list->Header().sortIndicatorOrder(),
                  click.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        // After a sort the item data must count the rows in their new order, not travel with them
        // as the cells do.
        for (int row = 0; row < click.window->list->RowCount(); ++row)
            EXPECT_EQ(click.window->list->ItemData(row), row) << "item data renumbered";
    }
}

TEST(EnhancedListSorting, AColumnWithoutSortKindIgnoresClicks) {
    ListWindow w;
    // The sort state as its owner shares it.
    ListSortState shared;
    w.list->ShareSortState(shared);
    w.Fill(kRows);
    w.Show();
    // A widget can only receive the focus in an active window, so activation is awaited before the
    // edit field is given the focus.
    QApplication::setActiveWindow(&w.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    // Puts a mark on another column, pointing down, so that an ignored click has something visible
    // it could wrongly move or turn.
    w.list->ShowSortMark(1, false);
    w.edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.edit->hasFocus(); }));
    const std::vector<std::string> before = w.Column(0);
    const bool direction = shared.Ascending();

    // Note has no sort kind: the row order, the mark, the shared direction and the focus must all
    // stay as they were.
    w.ClickHeader(2);

    EXPECT_EQ(w.Column(0), before);
    EXPECT_EQ(w.list->Header().sortIndicatorSection(), 1);
    EXPECT_EQ(w.list->Header().sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(shared.Ascending(), direction);
    EXPECT_TRUE(w.edit->hasFocus());

    // The counterpart on a sortable column shows that the click helper reaches the header and that
    // the focus would have moved.
    w.ClickHeader(0);
    EXPECT_TRUE(w.list->hasFocus()) << "a sorting click takes the focus";
}

TEST(EnhancedListSorting, SortByFirstColumnNeedsASortKindAndLeavesTheMark) {
    ListWindow w;
    w.Fill(kRows);
    // The mark stands on column 1 throughout, although the rows are later sorted by column 0: this
    // sort does not touch the header.
    w.list->ShowSortMark(1, true);
    w.list->SetSortKind(0, CEnhancedListCtrl::kSortNone);
    // Without a sort kind the call returns false and leaves the rows in the order they were
    // inserted.
    EXPECT_FALSE(w.list->SortByFirstColumn());
    EXPECT_EQ(w.Column(0), (std::vector<std::string>{"pear", "Apple", "fig", "banana"}));
    w.list->SetSortKind(0, CEnhancedListCtrl::kSortText);
    EXPECT_TRUE(w.list->SortByFirstColumn());
    EXPECT_EQ(w.Column(0), (std::vector<std::string>{"Apple", "banana", "fig", "pear"}));
    EXPECT_EQ(w.list->Header().sortIndicatorSection(), 1);
}

TEST(EnhancedListSorting, TheCustomMarkAndTheSelectionTravelWithTheRow) {
    ListWindow w;
    w.list->InsertRow(0, "zulu", true);
    w.list->InsertRow(1, "alpha", false);
    // Selected while in row 0; the sort puts "alpha" first, so both the selection and the custom
    // mark must turn up in row 1.
    w.list->topLevelItem(0)->setSelected(true);
    ASSERT_TRUE(w.list->SortByFirstColumn());
    EXPECT_EQ(w.Column(0), (std::vector<std::string>{"alpha", "zulu"}));
    EXPECT_FALSE(w.list->IsCustomRow(0));
    EXPECT_TRUE(w.list->IsCustomRow(1));
    EXPECT_EQ(w.list->FirstSelectedRow(), 1);
}

TEST(EnhancedListSortMark, ThemedMarkIsTheHeadersSortIndicator) {
    ListWindow w;
    // The form of the mark depends on the theme, so the test first makes sure that the style in
    // use counts as themed.
    ASSERT_TRUE(w.list->IsVisualThemeActive());
    w.list->ShowSortMark(1, false);
    EXPECT_TRUE(w.list->Header().isSortIndicatorShown());
    EXPECT_EQ(w.list->Header().sortIndicatorSection(), 1);
    EXPECT_EQ(w.list->Header().sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(w.list->Header().ItemFormat(1), CHeaderCtrlEx::kFormatSortDown);
    // Marking another column also has to clear the old one, whose format goes back to 0.
    w.list->ShowSortMark(0, true);
    EXPECT_EQ(w.list->Header().ItemFormat(0), CHeaderCtrlEx::kFormatSortUp);
    EXPECT_EQ(w.list->Header().ItemFormat(1), 0);
}

TEST(EnhancedListSortMark, WithoutThemeTheMarkIsABitmapThatMoves) {
    ListWindow w;
    // QWidget::setStyle does not take ownership, so the pointer here keeps the style alive while
    // the list uses it.
    std::unique_ptr<QStyle> classic(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_NE(classic, nullptr);
    w.list->setStyle(classic.get());
    ASSERT_FALSE(w.list->IsVisualThemeActive());
    const int bitmapFlags = CHeaderCtrlEx::kFormatBitmap | CHeaderCtrlEx::kFormatBitmapOnRight;

    w.list->ShowSortMark(1, false);
    // Masking and comparing with the full mask requires both flags; a bitmap without its place on
    // the right would fail.
    EXPECT_EQ(w.list->Header().ItemFormat(1) & bitmapFlags, bitmapFlags);
    EXPECT_FALSE(w.list->Header().ItemBitmap(1).isNull());
    const QImage descending = w.list->Header().ItemBitmap(1).toImage();
    EXPECT_EQ(descending.size(), QSize(14, 14));

    w.list->ShowSortMark(0, true);
    EXPECT_EQ(w.list->Header().ItemFormat(1) & bitmapFlags, 0);
    EXPECT_TRUE(w.list->Header().ItemBitmap(1).isNull());
    EXPECT_EQ(w.list->Header().ItemFormat(0) & bitmapFlags, bitmapFlags);
    EXPECT_NE(w.list->Header().ItemBitmap(0).toImage(), descending) << "the ascending mark differs";
    // The style is destroyed before the window, since it was declared later. The list goes back to
    // the application's style first so that it is not left with a dangling pointer.
    w.list->setStyle(nullptr);
}

TEST(EnhancedListColumns, ColourColumnsKeepTheirWidthFixedColumnsOnlyRefuseTheUser) {
    ListWindow w;
    w.list->SetFixedColumns({2});
    w.Fill(kRows);
    w.Show();

    // Colour columns refuse a new width from the program as well, and report it with false; the
    // fixed column below accepts one.
    EXPECT_FALSE(w.list->SetColumnWidth(kBackColorColumn, 50));
    EXPECT_FALSE(w.list->SetColumnWidth(kTextColorColumn, 50));
    EXPECT_EQ(w.list->columnWidth(kBackColorColumn), 0);
    EXPECT_EQ(w.list->columnWidth(kTextColorColumn), 0);
    EXPECT_TRUE(w.list->SetColumnWidth(2, 40)) << "the program may size a fixed column";
    EXPECT_EQ(w.list->columnWidth(2), 40);

    struct Drag {
        int column;
        bool widens;
    };
    const Drag drags[] = {{0, true}, {2, false}};
    CHeaderCtrlEx& header = w.list->Header();
    for (const Drag& drag : drags) {
        const int before = w.list->columnWidth(drag.column);
        // The last pixel of the section, where a drag resizes it: a column at position 0 and 120
        // wide is gripped at 119 and pulled to 149.
        const int edge = header.sectionViewportPosition(drag.column) + before - 1;
        const int y = header.height() / 2;
        QTest::mousePress(header.viewport(), Qt::LeftButton, {}, QPoint(edge, y));
        QTest::mouseMove(header.viewport(), QPoint(edge + 30, y));
        QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, QPoint(edge + 30, y));
        EXPECT_EQ(w.list->columnWidth(drag.column) > before, drag.widens) << "column " << drag.column;
    }
    // Refusing to be dragged covers the fixed column and both colour columns, though they differ
    // in what the program may do.
    for (int column : {2, 3, 4}) EXPECT_TRUE(w.list->IsTrackRefused(column)) << column;
    for (int column : {0, 1}) EXPECT_FALSE(w.list->IsTrackRefused(column)) << column;
    EXPECT_EQ(w.list->columnWidth(kBackColorColumn), 0);
    EXPECT_EQ(w.list->columnWidth(kTextColorColumn), 0);
}

TEST(EnhancedListTooltip, OneTextForTheWholeListCutTo79Characters) {
    ListWindow w;
    w.Fill(kRows);
    w.Show();
    EXPECT_EQ(w.list->TooltipText(), "");
    // 100 characters, of which 79 remain: all 60 of "a" and 19 of "b". The change of letter shows
    // that the beginning is kept.
    const std::string tip = std::string(60, 'a') + std::string(40, 'b');
    w.list->SetTipText(tip);
    EXPECT_EQ(w.list->TooltipText(), tip.substr(0, 79));

    const QPoint pos = w.list->visualItemRect(w.list->topLevelItem(1)).center();
    QHelpEvent help(QEvent::ToolTip, pos, w.list->viewport()->mapToGlobal(pos));
    // Sending the event directly avoids waiting for the hover delay. It points at row 1, yet the
    // text has to be the one set for the whole list.
    QCoreApplication::sendEvent(w.list->viewport(), &help);
    EXPECT_EQ(QToolTip::text().toStdString(), tip.substr(0, 79));
    // The application has one tooltip, so it is hidden here instead of being left for the next
    // test.
    QToolTip::hideText();
}

TEST(EnhancedListHeader, TheOwnerSetsTheHeaderHeight) {
    ListWindow w;
    w.Fill(kRows);
    w.Show();
    // The natural height must differ from 30, or the checks below would pass without the owner's
    // height having any effect.
    EXPECT_NE(w.list->Header().height(), 30);
    ASSERT_TRUE(w.list->SubclassHeader());
    EXPECT_TRUE(w.list->Header().IsBound());
    w.list->hide();
    // Set while the list is hidden; the new height is applied when the list is shown again, hence
    // the wait after show().
    w.list->Header().SetHeight(30);
    w.list->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.list->Header().height() == 30; }));
    // QRect's bottom is the last pixel inside it, so the rows start one pixel further down, with
    // neither gap nor overlap.
    EXPECT_EQ(w.list->viewport()->geometry().top(), w.list->Header().geometry().bottom() + 1)
        << "the rows begin right below the header";
    // Its hint is the owner's height over the header's whole length, whatever font the
    // headings have: a larger font changes neither.
    QFont large = w.list->Header().font();
    // Glyphs 40 pixels high do not fit into 30, so a header that took its height from the font
    // would grow.
    large.setPixelSize(40);
    w.list->Header().setFont(large);
    EXPECT_EQ(w.list->Header().sizeHint(), QSize(w.list->Header().length(), 30));
    // Hiding and showing runs the layout again, now with the large font in place, and the height
    // must still be 30.
    w.list->hide();
    w.list->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.list->Header().isVisible(); }));
    EXPECT_EQ(w.list->Header().height(), 30);
}

TEST(EnhancedListFocus, TakingTheFocusPicksNoCurrentRow) {
    ListWindow w;
    w.Fill(kRows);
    w.Show();
    QApplication::setActiveWindow(&w.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    // Qt's item views normally make the first item current when they get the focus without having
    // one; this list must not.
    w.list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.list->hasFocus(); }));
    EXPECT_EQ(w.list->currentItem(), nullptr);
}

}  // namespace
}  // namespace hushline::ui

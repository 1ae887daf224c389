// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPixmap>
#include <QTreeWidget>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/networks/NetworkRows.h"
#include "ui/controls/ListSortState.h"

namespace hushline::ui {

class CHeaderCtrlEx;

// The report list of Hushline's windows. On top of the view it keeps a text and a
// background colour per row in two hidden cells of the row (so they travel with it when
// it is sorted), sorts on a header click by the column's sort kind, protects columns from
// being dragged wider, shows one tooltip text for the whole list and has a header whose
// height the owner sets. It knows nothing of what its rows mean.
//
// It is also the network list's row table for the engine. User-interface thread only: a
// change on a worker thread works on a copy of the rows (NetworkRow).
class CEnhancedListCtrl : public QTreeWidget, public NetworkRows {
    Q_OBJECT

public:
    static constexpr int kSortKindSlots = 50;
    static constexpr int kFixedColumnSlots = 10;

    // How a column's texts compare when its header is clicked.
    enum SortKind : int {
        kSortNone = 0,
        kSortText = 1,           // ignoring letter case
        kSortInteger = 2,        // the leading decimal number
        kSortLeadingDigits = 3,  // the digits before the first blank ("1,234 KB")
        kSortDate = 4,           // DD?MM?YYYY
    };

    // Extended styles.
    static constexpr std::uint32_t kStyleHeaderDragDrop = 0x010;
    static constexpr std::uint32_t kStyleFullRowSelect = 0x020;
    static constexpr std::uint32_t kStyleInfoTip = 0x400;

    static constexpr const char* kBackColorTitle = "Back Color Code";
    static constexpr const char* kTextColorTitle = "Text Color Code";
    // A tooltip shows at most this many bytes of m_strTip.
    static constexpr std::size_t kTipLimit = 79;
    // The cells compared by a sort are read up to this many bytes.
    static constexpr std::size_t kSortTextLimit = 4999;

    explicit CEnhancedListCtrl(QWidget* parent = nullptr);
    ~CEnhancedListCtrl() override;

    // --- what the owner configures ---
    CHeaderCtrlEx& Header() const { return *m_wndHeader; }
    // Sorts by the given state from now on, shared with the owner's other lists.
    void ShareSortState(ListSortState& state) { m_pSortState = &state; }
    // The sort kind of a column's header click (columns from 0 to kSortKindSlots - 1).
    void SetSortKind(int column, SortKind kind);
    SortKind SortKindOf(int column) const;
    // The columns whose divider the user may not drag, besides the colour columns (at
    // most kFixedColumnSlots).
    void SetFixedColumns(const std::vector<int>& columns);
    // The text every tooltip of the list shows (at most kTipLimit bytes of it).
    void SetTipText(std::string text) { m_strTip = std::move(text); }
    // A hidden column whose text is drawn at the end of another column's cell, after the
    // cell's own text: a note on what that cell shows. The notes of all rows begin in one
    // line, where `alignAfter` would end in the cell, plus a gap.
    void SetNoteColumn(int shownIn, int noteColumn, std::string alignAfter);
    // The note drawn in that cell, and the text it begins after; empty when there is none.
    std::string NoteIn(int row, int column) const;
    const std::string& NoteAlignment() const { return m_strNoteAlignAfter; }

    // --- list operations ---
    // Appends the two hidden colour columns (width 0) after the existing ones; once.
    void EnableColorColumns();
    bool SortByFirstColumn() override;
    int RenumberRows() override;
    void ShowSortMark(int column, bool ascending) override;
    void SetRowColors(int row, std::uint32_t textColor, std::uint32_t backColor) override;
    // Whether the style stands for the themed look (the sort mark is then the view's own
    // sort indicator); Qt's classic "Windows" style is the unthemed one. Asked anew each
    // time.
    bool IsVisualThemeActive() const;

    // --- what the platform list offers its owner ---
    // Binds the list's header window to its CHeaderCtrlEx once; true when it is bound.
    bool SubclassHeader();
    // Appends a left-aligned column and returns its index.
    int AppendColumn(const std::string& heading, int width);
    // Refused (false, nothing changed) for a colour column; any other column takes it.
    bool SetColumnWidth(int column, int width);
    void SetExtendedStyle(std::uint32_t style);
    // The small image list: row images are indexes into it.
    void SetSmallImageList(const QList<QPixmap>& images);
    int ItemData(int row) const;
    void SetItemData(int row, int data);
    // Inserts a row with its column 0 text and image 0; the item data is its index.
    int InsertItem(int row, const std::string& text);
    // The text a tooltip of the list shows, or empty when the list has no text of its own.
    std::string TooltipText() const;
    // Whether the user may not drag the column's divider.
    bool IsTrackRefused(int column) const;

    // What the row delegate draws.
    QPixmap RowImage(int row) const;
    // The row's own colours; false when it has none (either cell empty).
    bool RowColors(int row, std::uint32_t& textColor, std::uint32_t& backColor) const;

    // The header click. While sorting by a click is off (a change works on the rows in
    // their order), a click does nothing.
    void OnColumnClick(int column);
    void SetHeaderSortEnabled(bool enabled) { m_bHeaderSortEnabled = enabled; }

    // Sort comparison of two rows by the sort state.
    int CompareRows(const QTreeWidgetItem& a, const QTreeWidgetItem& b) const;
    // The comparison of two cell texts by a sort kind, before the direction is applied.
    static int CompareByKind(int kind, const std::string& a, const std::string& b);

    // --- the row table of the engine ---
    int RowCount() const override;
    std::string Cell(int row, int column) const override;
    void SetCell(int row, int column, const std::string& text) override;
    void DeleteAllRows() override;
    int InsertRow(int row, const std::string& nameText, bool custom) override;
    bool IsCustomRow(int row) const override;

    // --- the window's own ---
    // Lowest index among the selected rows, or -1.
    int FirstSelectedRow() const;
    // Clears the row's selected and focused states.
    void ClearSelection(int row);
    // Repaints the list at once.
    void RepaintNow();
    // While the cells of many rows change at once (no row or column comes or goes): no
    // repaint is asked for and no change is told cell by cell; the whole list is told and
    // repainted once when the holder goes.
    class BatchedChanges {
    public:
        explicit BatchedChanges(CEnhancedListCtrl& list);
        ~BatchedChanges();
        BatchedChanges(const BatchedChanges&) = delete;
        BatchedChanges& operator=(const BatchedChanges&) = delete;

    private:
        CEnhancedListCtrl& m_list;
        bool m_bWasEnabled;
        bool m_bSignalsWereBlocked;
        int m_rows;
        int m_columns;
    };

signals:
    // A click of the right mouse button on the list (not the keyboard's menu key).
    void rightClick();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    bool SortRows();
    QTreeWidgetItem* Row(int row) const;
    bool IsColorColumn(int column) const;
    std::string CellText(int row, int column) const;
    void SetCellText(int row, int column, const std::string& text);
    int AddRow(int row, const std::string& text);

    CHeaderCtrlEx* m_wndHeader;
    ListSortState m_ownSortState;
    ListSortState* m_pSortState = &m_ownSortState;
    bool m_bColorColumns = false;
    int m_nBackColorColumn = -1;
    int m_nTextColorColumn = -1;
    SortKind m_nSortKinds[kSortKindSlots] = {};
    std::vector<int> m_nFixedColumns;
    std::string m_strTip;
    int m_nNoteShownIn = -1;
    int m_nNoteColumn = -1;
    std::string m_strNoteAlignAfter;
    bool m_bHeaderSortEnabled = true;
    QList<QPixmap> m_smallImages;
};

}  // namespace hushline::ui

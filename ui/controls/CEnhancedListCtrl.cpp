// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/CEnhancedListCtrl.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QStyle>
#include <QToolTip>

#include <climits>

#include "engine/networks/TextUtil.h"
#include "res/ResourceIds.h"
#include "ui/controls/CEnhancedListItem.h"
#include "ui/controls/CHeaderCtrlEx.h"
#include "ui/controls/Pictures.h"
#include "ui/controls/RowColorDelegate.h"

namespace hushline::ui {

namespace {

constexpr int kItemDataRole = Qt::UserRole;
constexpr int kCustomRowRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;

QString ToQt(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string FromQt(const QString& text) { return text.toStdString(); }

// The leading decimal integer of a text the way atol reads it: blanks, a sign, digits.
// Out-of-range values stop at the limits of long.
long LeadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const unsigned long long limit = negative ? static_cast<unsigned long long>(LONG_MAX) + 1 : LONG_MAX;
    unsigned long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        if (value >= limit) {
            value = limit;
            break;
        }
    }
    if (!negative) return static_cast<long>(value);
    return value == limit ? LONG_MIN : -static_cast<long>(value);
}

// A number made of the digits before the first blank, all other characters skipped:
// "1,234 KB" gives 1234.
unsigned long long DigitsBeforeBlank(const std::string& text) {
    unsigned long long value = 0;
    for (char c : text) {
        if (c == ' ') break;
        if (c >= '0' && c <= '9') value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

// DD?MM?YYYY: the separators at 2 and 5 end the day and the month.
struct DateParts {
    long year;
    long month;
    long day;
};

DateParts ReadDate(const std::string& text) {
    auto part = [&text](std::size_t from, std::size_t length) {
        if (from >= text.size()) return 0L;
        return LeadingInteger(text.substr(from, length));
    };
    return {part(6, std::string::npos), part(3, 2), part(0, 2)};
}

template <typename T>
int Order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

CEnhancedListCtrl::CEnhancedListCtrl(QWidget* parent) : QTreeWidget(parent), m_wndHeader(new CHeaderCtrlEx(this)) {
    setHeader(m_wndHeader);
    setColumnCount(0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(ExtendedSelection);
    // A click on the rows gives the list the focus (mousePressEvent); a click on the
    // header must not, so the list does not ask for the focus on every click.
    setFocusPolicy(Qt::TabFocus);
    setItemDelegate(new RowColorDelegate(this));

    m_wndHeader->setStretchLastSection(false);
    m_wndHeader->setSectionsClickable(true);
    m_wndHeader->setSectionsMovable(false);
    m_wndHeader->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_wndHeader->setMinimumSectionSize(0);
    m_wndHeader->setSortIndicatorShown(false);
    connect(m_wndHeader, &QHeaderView::sectionClicked, this, &CEnhancedListCtrl::OnColumnClick);
    connect(m_wndHeader, &CHeaderCtrlEx::beginTrack, this,
            [this](int section, bool* refuse) { *refuse = IsTrackRefused(section); });
}

CEnhancedListCtrl::~CEnhancedListCtrl() = default;

// ---------------------------------------------------------------------------------------
// Columns, styles and images

bool CEnhancedListCtrl::SubclassHeader() {
    if (!m_wndHeader->IsBound() && header() == m_wndHeader) m_wndHeader->SetBound(true);
    return m_wndHeader->IsBound();
}

int CEnhancedListCtrl::AppendColumn(const std::string& heading, int width) {
    const int column = columnCount();
    setColumnCount(column + 1);
    headerItem()->setText(column, ToQt(heading));
    headerItem()->setTextAlignment(column, Qt::AlignLeft | Qt::AlignVCenter);
    m_wndHeader->resizeSection(column, width);
    return column;
}

bool CEnhancedListCtrl::IsColorColumn(int column) const {
    return m_bColorColumns && (column == m_nBackColorColumn || column == m_nTextColorColumn);
}

bool CEnhancedListCtrl::IsTrackRefused(int column) const {
    if (IsColorColumn(column)) return true;
    for (const int fixed : m_nFixedColumns)
        if (fixed == column) return true;
    return false;
}

bool CEnhancedListCtrl::SetColumnWidth(int column, int width) {
    if (IsColorColumn(column)) return false;
    if (column < 0 || column >= columnCount() || width < 0) return false;
    m_wndHeader->resizeSection(column, width);
    return true;
}

void CEnhancedListCtrl::SetExtendedStyle(std::uint32_t style) {
    const bool fullRow = (style & kStyleFullRowSelect) != 0;
    setSelectionBehavior(fullRow ? SelectRows : SelectItems);
    setAllColumnsShowFocus(fullRow);
    const bool dragDrop = (style & kStyleHeaderDragDrop) != 0;
    m_wndHeader->setSectionsMovable(dragDrop);
    m_wndHeader->setFirstSectionMovable(dragDrop);
}

void CEnhancedListCtrl::SetSmallImageList(const QList<QPixmap>& images) {
    m_smallImages = images;
    QSize size;
    for (const QPixmap& image : images) size = size.expandedTo(image.size());
    if (size.isValid()) setIconSize(size);
    viewport()->update();
}

QPixmap CEnhancedListCtrl::RowImage(int row) const {
    QTreeWidgetItem* item = Row(row);
    if (item == nullptr) return {};
    const QVariant image = item->data(0, kImageRole);
    if (!image.isValid()) return {};
    const int index = image.toInt();
    if (index < 0 || index >= m_smallImages.size()) return {};
    return m_smallImages[index];
}

// ---------------------------------------------------------------------------------------
// Rows

QTreeWidgetItem* CEnhancedListCtrl::Row(int row) const {
    if (row < 0 || row >= topLevelItemCount()) return nullptr;
    return topLevelItem(row);
}

std::string CEnhancedListCtrl::CellText(int row, int column) const {
    QTreeWidgetItem* item = Row(row);
    if (item == nullptr || column < 0) return {};
    return FromQt(item->text(column));
}

void CEnhancedListCtrl::SetCellText(int row, int column, const std::string& text) {
    QTreeWidgetItem* item = Row(row);
    if (item == nullptr || column < 0 || column >= columnCount()) return;
    item->setText(column, ToQt(text));
}

int CEnhancedListCtrl::AddRow(int row, const std::string& text) {
    auto* item = new CEnhancedListItem;
    const int at = (row < 0 || row > topLevelItemCount()) ? topLevelItemCount() : row;
    item->setText(0, ToQt(text));
    item->setData(0, kImageRole, 0);
    item->setData(0, kItemDataRole, at);
    insertTopLevelItem(at, item);
    return at;
}

int CEnhancedListCtrl::InsertItem(int row, const std::string& text) { return AddRow(row, text); }

int CEnhancedListCtrl::ItemData(int row) const {
    QTreeWidgetItem* item = Row(row);
    return item == nullptr ? 0 : item->data(0, kItemDataRole).toInt();
}

void CEnhancedListCtrl::SetItemData(int row, int data) {
    if (QTreeWidgetItem* item = Row(row)) item->setData(0, kItemDataRole, data);
}

bool CEnhancedListCtrl::RowColors(int row, std::uint32_t& textColor, std::uint32_t& backColor) const {
    if (!m_bColorColumns) return false;
    const std::string text = std::string(CutToBytes(CellText(row, m_nTextColorColumn), 511));
    if (text.empty()) return false;
    const std::string back = std::string(CutToBytes(CellText(row, m_nBackColorColumn), 511));
    if (back.empty()) return false;
    // Signed decimal text; anything that is no number reads as 0, black.
    textColor = static_cast<std::uint32_t>(LeadingInteger(text));
    backColor = static_cast<std::uint32_t>(LeadingInteger(back));
    return true;
}

std::string CEnhancedListCtrl::TooltipText() const {
    return std::string(CutToBytes(m_strTip, kTipLimit));
}

// ---------------------------------------------------------------------------------------
// The list operations

void CEnhancedListCtrl::EnableColorColumns() {
    if (m_bColorColumns) return;
    m_bColorColumns = true;
    const int count = m_wndHeader->count();
    m_nBackColorColumn = count;
    m_nTextColorColumn = count + 1;
    AppendColumn(kBackColorTitle, 0);
    AppendColumn(kTextColorTitle, 0);
}

void CEnhancedListCtrl::SetRowColors(int row, std::uint32_t textColor, std::uint32_t backColor) {
    if (!m_bColorColumns) return;
    SetCellText(row, m_nTextColorColumn, std::to_string(static_cast<std::int32_t>(textColor)));
    SetCellText(row, m_nBackColorColumn, std::to_string(static_cast<std::int32_t>(backColor)));
    // The colours live in hidden cells: the row itself is asked to repaint, unless a batch
    // repaints the whole list afterwards.
    if (!viewport()->updatesEnabled()) return;
    if (QTreeWidgetItem* item = Row(row)) {
        const QRect rect = visualItemRect(item);
        viewport()->update(QRect(0, rect.top(), viewport()->width(), rect.height()));
    }
}

bool CEnhancedListCtrl::IsVisualThemeActive() const {
    return style() != nullptr && style()->name().compare(QStringLiteral("windows"), Qt::CaseInsensitive) != 0;
}

void CEnhancedListCtrl::ShowSortMark(int column, bool ascending) {
    {
        const int sections = m_wndHeader->count();
        if (IsVisualThemeActive()) {
            for (int i = 0; i < sections; ++i) {
                int format = m_wndHeader->ItemFormat(i) & ~(CHeaderCtrlEx::kFormatSortUp | CHeaderCtrlEx::kFormatSortDown);
                if (i == column) format |= ascending ? CHeaderCtrlEx::kFormatSortUp : CHeaderCtrlEx::kFormatSortDown;
                m_wndHeader->SetItemFormat(i, format);
            }
            m_wndHeader->setSortIndicatorShown(true);
            m_wndHeader->setSortIndicator(column >= 0 && column < sections ? column : -1,
                                          ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
            return;
        }
        const int bitmapFlags = CHeaderCtrlEx::kFormatBitmap | CHeaderCtrlEx::kFormatBitmapOnRight;
        for (int i = 0; i < sections; ++i) {
            const int format = m_wndHeader->ItemFormat(i);
            if ((format & CHeaderCtrlEx::kFormatBitmapOnRight) == 0) continue;
            m_wndHeader->SetItemBitmap(i, QPixmap());
            m_wndHeader->SetItemFormat(i, format & ~bitmapFlags);
        }
        if (column < 0 || column >= sections) return;
        const int id = ascending ? res::kBitmapSortAscending : res::kBitmapSortDescending;
        m_wndHeader->SetItemBitmap(column, Pictures::Map3DColors(Pictures::Bitmap(id), palette()));
        m_wndHeader->SetItemFormat(column, m_wndHeader->ItemFormat(column) | bitmapFlags);
    }
}

int CEnhancedListCtrl::RenumberRows() {
    const int rows = topLevelItemCount();
    for (int row = 0; row < rows; ++row) topLevelItem(row)->setData(0, kItemDataRole, row);
    return rows;
}

bool CEnhancedListCtrl::SortRows() {
    const int column = m_pSortState->Column();
    if (column < 0 || column >= columnCount()) return false;
    // Always "ascending" for the view: the state's direction is applied by the comparison.
    model()->sort(column, Qt::AscendingOrder);
    return true;
}

bool CEnhancedListCtrl::SortByFirstColumn() {
    m_pSortState->Set(0, m_nSortKinds[0], true);
    if (m_nSortKinds[0] == kSortNone) return false;
    if (SortRows()) RenumberRows();
    return true;
}

void CEnhancedListCtrl::OnColumnClick(int column) {
    if (!m_bHeaderSortEnabled) return;
    const SortKind kind = SortKindOf(column);
    m_pSortState->Set(column, kind, m_pSortState->Ascending());
    if (kind == kSortNone) return;
    setFocus(Qt::MouseFocusReason);
    m_pSortState->Alternate();
    if (!SortRows()) return;
    ShowSortMark(column, m_pSortState->Ascending());
    RenumberRows();
}

void CEnhancedListCtrl::SetSortKind(int column, SortKind kind) {
    if (column >= 0 && column < kSortKindSlots) m_nSortKinds[column] = kind;
}

CEnhancedListCtrl::SortKind CEnhancedListCtrl::SortKindOf(int column) const {
    return (column >= 0 && column < kSortKindSlots) ? m_nSortKinds[column] : kSortNone;
}

void CEnhancedListCtrl::SetNoteColumn(int shownIn, int noteColumn, std::string alignAfter) {
    m_nNoteShownIn = shownIn;
    m_nNoteColumn = noteColumn;
    m_strNoteAlignAfter = std::move(alignAfter);
    viewport()->update();
}

std::string CEnhancedListCtrl::NoteIn(int row, int column) const {
    if (column != m_nNoteShownIn || m_nNoteColumn < 0) return std::string();
    return CellText(row, m_nNoteColumn);
}

void CEnhancedListCtrl::SetFixedColumns(const std::vector<int>& columns) {
    m_nFixedColumns = columns;
    if (m_nFixedColumns.size() > kFixedColumnSlots) m_nFixedColumns.resize(kFixedColumnSlots);
}

int CEnhancedListCtrl::CompareByKind(int kind, const std::string& a, const std::string& b) {
    switch (kind) {
        case kSortText: {
            const int result = CompareNoCase(a, b);
            return result < 0 ? -1 : (result > 0 ? 1 : 0);
        }
        case kSortInteger: return Order(LeadingInteger(a), LeadingInteger(b));
        case kSortLeadingDigits: return Order(DigitsBeforeBlank(a), DigitsBeforeBlank(b));
        case kSortDate: {
            const DateParts x = ReadDate(a);
            const DateParts y = ReadDate(b);
            if (const int year = Order(x.year, y.year)) return year;
            if (const int month = Order(x.month, y.month)) return month;
            return Order(x.day, y.day);
        }
        default: return 0;
    }
}

int CEnhancedListCtrl::CompareRows(const QTreeWidgetItem& a, const QTreeWidgetItem& b) const {
    ListSortState& state = *m_pSortState;
    state.FirstText() = std::string(CutToBytes(FromQt(a.text(state.Column())), kSortTextLimit));
    state.SecondText() = std::string(CutToBytes(FromQt(b.text(state.Column())), kSortTextLimit));
    const int result = CompareByKind(state.Kind(), state.FirstText(), state.SecondText());
    return state.Ascending() ? result : -result;
}

// ---------------------------------------------------------------------------------------
// The row table

int CEnhancedListCtrl::RowCount() const { return topLevelItemCount(); }

std::string CEnhancedListCtrl::Cell(int row, int column) const { return CellText(row, column); }

void CEnhancedListCtrl::SetCell(int row, int column, const std::string& text) { SetCellText(row, column, text); }

void CEnhancedListCtrl::DeleteAllRows() { clear(); }

int CEnhancedListCtrl::InsertRow(int row, const std::string& nameText, bool custom) {
    const int at = AddRow(row, nameText);
    topLevelItem(at)->setData(0, kCustomRowRole, custom);
    return at;
}

bool CEnhancedListCtrl::IsCustomRow(int row) const {
    QTreeWidgetItem* item = Row(row);
    return item != nullptr && item->data(0, kCustomRowRole).toBool();
}

int CEnhancedListCtrl::FirstSelectedRow() const {
    const int rows = topLevelItemCount();
    for (int row = 0; row < rows; ++row)
        if (topLevelItem(row)->isSelected()) return row;
    return -1;
}

void CEnhancedListCtrl::ClearSelection(int row) {
    QTreeWidgetItem* item = Row(row);
    if (item == nullptr) return;
    item->setSelected(false);
    if (currentItem() == item) selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void CEnhancedListCtrl::RepaintNow() { viewport()->repaint(); }

CEnhancedListCtrl::BatchedChanges::BatchedChanges(CEnhancedListCtrl& list)
    : m_list(list),
      m_bWasEnabled(list.viewport()->updatesEnabled()),
      // Each cell's own change notice would make the view measure row 0 again for every
      // cell of it, and pass every cell to whoever follows the model: the batch tells all
      // of it at once when it ends.
      m_bSignalsWereBlocked(list.model()->blockSignals(true)),
      m_rows(list.topLevelItemCount()),
      m_columns(list.columnCount()) {
    m_list.viewport()->setUpdatesEnabled(false);
}

// Turning updates back on asks for one repaint of the whole list.
CEnhancedListCtrl::BatchedChanges::~BatchedChanges() {
    QAbstractItemModel& model = *m_list.model();
    model.blockSignals(m_bSignalsWereBlocked);
    if (!m_bSignalsWereBlocked) {
        if (m_list.topLevelItemCount() != m_rows || m_list.columnCount() != m_columns) {
            // Rows or columns came or went unannounced: the view lays everything out again.
            emit model.layoutChanged();
        } else if (m_rows > 0 && m_columns > 0) {
            emit model.dataChanged(model.index(0, 0), model.index(m_rows - 1, m_columns - 1));
        }
    }
    m_list.viewport()->setUpdatesEnabled(m_bWasEnabled);
}

// ---------------------------------------------------------------------------------------
// Events

void CEnhancedListCtrl::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Mouse) emit rightClick();
    event->accept();
}

void CEnhancedListCtrl::focusInEvent(QFocusEvent*) {
    // The view's own focus handling (which would pick a current row) is left out on
    // purpose: taking the focus changes nothing in the list.
}

void CEnhancedListCtrl::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    QTreeWidget::mousePressEvent(event);
}

void CEnhancedListCtrl::showEvent(QShowEvent* event) {
    QTreeWidget::showEvent(event);
    // Showing the list lays the header out anew, so a new header height takes effect.
    updateGeometries();
}

bool CEnhancedListCtrl::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip && !m_strTip.empty()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), ToQt(TooltipText()), viewport());
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

}  // namespace hushline::ui

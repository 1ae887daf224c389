// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/CHeaderCtrlEx.h"

#include <QAbstractItemModel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

namespace hushline::ui {

namespace {
// Adds an owner-set height, refusable dividers and a right-hand bitmap to Qt's header. Each
// section's format and bitmap live in the model's header data under two roles of their own, so
// without a model reads give 0 or a null pixmap and writes do nothing. The press handlers ask
// about the dividers and note the sort indicator before Qt acts on the event; the click that
// follows puts the noted indicator back.
constexpr int kFormatRole = Qt::UserRole + 0x100;
constexpr int kBitmapRole = Qt::UserRole + 0x101;
constexpr int kBitmapMargin = 6;
}  // namespace

CHeaderCtrlEx::CHeaderCtrlEx(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    // Connected before anyone else, so the list's own handler sees the mark as it was.
    connect(this, &QHeaderView::sectionClicked, this, [this](int) { RestoreSortIndicator(); });
}

CHeaderCtrlEx::~CHeaderCtrlEx() = default;

int CHeaderCtrlEx::ItemFormat(int section) const {
    if (model() == nullptr) return 0;
    return model()->headerData(section, orientation(), kFormatRole).toInt();
}

void CHeaderCtrlEx::SetItemFormat(int section, int format) {
    if (model() == nullptr) return;
    model()->setHeaderData(section, orientation(), format, kFormatRole);
    viewport()->update();
}

QPixmap CHeaderCtrlEx::ItemBitmap(int section) const {
    if (model() == nullptr) return {};
    return model()->headerData(section, orientation(), kBitmapRole).value<QPixmap>();
}

void CHeaderCtrlEx::SetItemBitmap(int section, const QPixmap& bitmap) {
    if (model() == nullptr) return;
    model()->setHeaderData(section, orientation(), bitmap.isNull() ? QVariant() : QVariant(bitmap), kBitmapRole);
    viewport()->update();
}

QSize CHeaderCtrlEx::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    if (m_bBound) size.setHeight(m_nHeight);
    return size;
}

void CHeaderCtrlEx::AskBeforeTracking() {
    for (int section = 0; section < count(); ++section) {
        bool refuse = false;
        // A receiver must be connected directly, because its answer is read from this local as
        // soon as the emit returns. With no receiver, refuse stays false and the divider can be
        // dragged.
        emit beginTrack(section, &refuse);
        const ResizeMode wanted = refuse ? Fixed : Interactive;
        if (sectionResizeMode(section) != wanted) setSectionResizeMode(section, wanted);
    }
}

void CHeaderCtrlEx::RestoreSortIndicator() {
    if (sortIndicatorSection() == m_nPressedIndicatorSection && sortIndicatorOrder() == m_pressedIndicatorOrder)
        return;
    // setSortIndicator emits sortIndicatorChanged, which a view with sorting enabled answers by
    // sorting; blocking signals keeps the restore from reordering the rows.
    const QSignalBlocker blocker(this);
    setSortIndicator(m_nPressedIndicatorSection, m_pressedIndicatorOrder);
}

void CHeaderCtrlEx::mousePressEvent(QMouseEvent* event) {
    AskBeforeTracking();
    m_nPressedIndicatorSection = sortIndicatorSection();
    m_pressedIndicatorOrder = sortIndicatorOrder();
    QHeaderView::mousePressEvent(event);
}

void CHeaderCtrlEx::mouseDoubleClickEvent(QMouseEvent* event) {
    AskBeforeTracking();
    m_nPressedIndicatorSection = sortIndicatorSection();
    m_pressedIndicatorOrder = sortIndicatorOrder();
    QHeaderView::mouseDoubleClickEvent(event);
}

void CHeaderCtrlEx::mouseMoveEvent(QMouseEvent* event) {
    // Keeps the divider cursor away from the dividers that cannot be dragged.
    if (event->buttons() == Qt::NoButton) AskBeforeTracking();
    QHeaderView::mouseMoveEvent(event);
}

void CHeaderCtrlEx::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    QHeaderView::paintSection(painter, rect, logicalIndex);
    const int format = ItemFormat(logicalIndex);
    // Both flags are needed: a format of 0x2000 alone masks to 0x2000, not 0x3000, and no bitmap
    // is drawn.
    if ((format & (kFormatBitmap | kFormatBitmapOnRight)) != (kFormatBitmap | kFormatBitmapOnRight)) return;
    const QPixmap bitmap = ItemBitmap(logicalIndex);
    if (bitmap.isNull() || rect.width() <= bitmap.width()) return;
    const int x = rect.right() - kBitmapMargin - bitmap.width();
    const int y = rect.top() + (rect.height() - bitmap.height()) / 2;
    painter->save();
    // In a section 12 pixels wide at x 0, a 10-pixel bitmap starts at 11 - 6 - 10 = -5; the clip
    // keeps that overhang off the neighbouring section.
    painter->setClipRect(rect);
    painter->drawPixmap(x, y, bitmap);
    painter->restore();
}

}  // namespace hushline::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHeaderView>
#include <QPixmap>

namespace hushline::ui {

// The header of a CEnhancedListCtrl: its height is set by the owner, and the list decides
// which dividers the user may drag. Each section keeps a format (sort marks and a bitmap
// on the right) the way the list's sort mark needs it.
class CHeaderCtrlEx : public QHeaderView {
    Q_OBJECT

public:
    // Section format flags.
    static constexpr int kFormatSortDown = 0x0200;
    static constexpr int kFormatSortUp = 0x0400;
    static constexpr int kFormatBitmapOnRight = 0x1000;
    static constexpr int kFormatBitmap = 0x2000;

    explicit CHeaderCtrlEx(QWidget* parent = nullptr);
    ~CHeaderCtrlEx() override;

    // The height in pixels the header takes once it is bound; the list is hidden and
    // shown again for a new height to take effect.
    void SetHeight(int height) { m_nHeight = height; }
    int Height() const { return m_nHeight; }
    // Whether the list's header has been bound to this object (CEnhancedListCtrl::SubclassHeader).
    void SetBound(bool bound) { m_bBound = bound; }
    bool IsBound() const { return m_bBound; }

    int ItemFormat(int section) const;
    void SetItemFormat(int section, int format);
    QPixmap ItemBitmap(int section) const;
    void SetItemBitmap(int section, const QPixmap& bitmap);

    QSize sizeHint() const override;

signals:
    // Asked for a section before the user may drag its divider; a receiver that sets
    // *refuse keeps the width as it is.
    void beginTrack(int section, bool* refuse);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    // Lets the list decide, section by section, whether its divider may be dragged.
    void AskBeforeTracking();
    // A click on a section belongs to the list, which puts the sort mark where it wants
    // it; the mark the header would move by itself is put back first.
    void RestoreSortIndicator();

    int m_nHeight = 20;
    bool m_bBound = false;
    int m_nPressedIndicatorSection = -1;
    Qt::SortOrder m_pressedIndicatorOrder = Qt::AscendingOrder;
};

}  // namespace hushline::ui

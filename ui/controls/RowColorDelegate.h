// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace hushline::ui {

class CEnhancedListCtrl;

// Draws the rows of a CEnhancedListCtrl: the text and background colours from the row's
// hidden colour cells (both or none), and the row's image, which a selected row shows as
// it is instead of tinted by the selection colour.
class RowColorDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit RowColorDelegate(CEnhancedListCtrl* list);
    ~RowColorDelegate() override;

    // A cell of no width (the pending, key and colour columns are kept at width 0) shows
    // nothing, so its text is never laid out; every other cell as the style draws it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    CEnhancedListCtrl* m_pList;
};

}  // namespace hushline::ui

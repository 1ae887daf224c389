// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/RowColorDelegate.h"

#include "ui/controls/CEnhancedListCtrl.h"

namespace hushline::ui {

namespace {

// Colour values are 0x00BBGGRR: red in the low byte.
QColor FromColorValue(std::uint32_t value) {
    // For example 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace

RowColorDelegate::RowColorDelegate(CEnhancedListCtrl* list) : QStyledItemDelegate(list), m_pList(list) {}

RowColorDelegate::~RowColorDelegate() = default;

void RowColorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (option.rect.width() <= 0 || option.rect.height() <= 0) return;
    QStyledItemDelegate::paint(painter, option, index);
}

// The base class's paint calls this to fill the option for each cell. The base version must run
// first, because it loads the model's own text, icon and brushes, which the row's image and
// colours then override.
void RowColorDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const int row = index.row();

    if (index.column() == 0) {
        const QPixmap image = m_pList->RowImage(row);
        if (!image.isNull()) {
            QIcon icon;
            icon.addPixmap(image, QIcon::Normal);
            // Without a pixmap for the Selected mode, QIcon would derive a tinted one from the
            // Normal pixmap.
            icon.addPixmap(image, QIcon::Selected);
            option->icon = icon;
            option->decorationSize = image.size();
            option->features |= QStyleOptionViewItem::HasDecoration;
        }
    }

    std::uint32_t text = 0;
    std::uint32_t back = 0;
    // A row without colours keeps what the base class set; the zeros above are never applied as
    // black.
    if (!m_pList->RowColors(row, text, back)) return;
    // Only the Text role changes, so the palette's HighlightedText colour is left alone.
    option->palette.setColor(QPalette::Text, FromColorValue(text));
    option->backgroundBrush = QBrush(FromColorValue(back));
}

}  // namespace hushline::ui

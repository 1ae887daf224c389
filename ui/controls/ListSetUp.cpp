// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/ListSetUp.h"

#include "res/ResourceIds.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CHeaderCtrlEx.h"
#include "ui/controls/FontHeight.h"
#include "ui/controls/Pictures.h"

namespace hushline::ui {

namespace {
// The header font of every list: a cell 12 pixels high, semi-bold.
constexpr int kHeaderFontHeight = 12;
constexpr int kHeaderFontWeight = 600;
}  // namespace

QFont ListSetUp::DialogFont(int cellHeight, int weight, const char* face) {
    QFont font(QString::fromUtf8(face));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setStyleStrategy(QFont::PreferAntialias);
    // Last: a bold face may have a cell of its own.
    FontHeight::Apply(font, cellHeight);
    return font;
}

void ListSetUp::ApplyTo(CEnhancedListCtrl& list) const {
    list.SetExtendedStyle(CEnhancedListCtrl::kStyleInfoTip | CEnhancedListCtrl::kStyleFullRowSelect |
                          CEnhancedListCtrl::kStyleHeaderDragDrop);
    for (const Column& column : columns) list.AppendColumn(column.heading, column.width);
    list.SetFixedColumns(fixedColumns);
    list.EnableColorColumns();
    for (const int column : textSortColumns) list.SetSortKind(column, CEnhancedListCtrl::kSortText);
    if (markFirstColumnSorted) list.ShowSortMark(0, true);

    // Hidden and shown again, so that the header is laid out anew at its height.
    list.SubclassHeader();
    list.hide();
    list.Header().SetHeight(headerHeight);
    list.show();
    list.Header().setFont(DialogFont(kHeaderFontHeight, kHeaderFontWeight));
    list.Header().viewport()->update();

    list.SetSmallImageList({Pictures::Icon(res::kIconNetwork, imageSize)});
    list.SetTipText(tip);
}

}  // namespace hushline::ui

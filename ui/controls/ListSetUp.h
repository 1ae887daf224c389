// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

#include <vector>

namespace hushline::ui {

class CEnhancedListCtrl;

// The set-up every report list of the program shares: full-row selection, info tips and
// header drag-and-drop; the columns; the fixed and the colour columns; text sorting; a
// header of its own height in the header font; one image for every row; the tooltip.
struct ListSetUp {
    struct Column {
        const char* heading;
        int width;
    };

    std::vector<Column> columns;
    std::vector<int> fixedColumns;
    std::vector<int> textSortColumns;
    int headerHeight = 0;
    int imageSize = 0;
    const char* tip = "";
    // The network list marks its first column as sorted ascending from the start.
    bool markFirstColumnSorted = false;

    void ApplyTo(CEnhancedListCtrl& list) const;

    // A face ("MS Shell Dlg" unless another is named) at a cell height in pixels
    // (FontHeight) and a weight, antialiased: the dialogs' header, heading and link fonts.
    static QFont DialogFont(int cellHeight, int weight, const char* face = "MS Shell Dlg");
};

}  // namespace hushline::ui

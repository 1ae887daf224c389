// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/FontHeight.h"

#include <QFontMetrics>

#include <algorithm>
#include <climits>

namespace hushline::ui {

void FontHeight::Apply(QFont& font, int height) {
    if (height == 0) return;
    if (height < 0) {
        font.setPixelSize(height == INT_MIN ? INT_MAX : -height);
        return;
    }
    const auto cellAt = [&font](int pixels) {
        font.setPixelSize(pixels);
        return QFontMetrics(font).height();
    };
    // The cell grows with the em in about the same proportion at every size: start there,
    // then step to the largest size that fits.
    int pixels = height;
    const int cell = cellAt(pixels);
    if (cell > height) pixels = std::max(1, static_cast<int>(static_cast<long long>(height) * height / cell));
    while (pixels > 1 && cellAt(pixels) > height) --pixels;
    while (pixels < height && cellAt(pixels + 1) <= height) ++pixels;
    font.setPixelSize(pixels);
}

}  // namespace hushline::ui

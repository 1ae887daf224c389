// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/FontHeight.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <climits>
#include <mutex>

namespace hushline::ui {

namespace {

// The proportion of pixel size to cell last seen (or, before the first search, the
// application font's): where the next search starts. Each size tried costs a font of its
// own (a face set up at that size), so a start near the answer saves whole fonts.
struct Proportion {
    int pixels = 0;
    int cell = 0;
};
std::mutex g_mutex;
Proportion g_last;

Proportion LastProportion() {
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        if (g_last.cell > 0) return g_last;
    }
    // The application's own font is set up for the first paint anyway.
    if (QGuiApplication::instance() == nullptr) return {};
    const QFont application = QGuiApplication::font();
    return {QFontInfo(application).pixelSize(), QFontMetrics(application).height()};
}

void Remember(int pixels, int cell) {
    if (pixels <= 0 || cell <= 0) return;
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_last = {pixels, cell};
}

}  // namespace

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
    // The cell grows with the size in about the same proportion in every face and at every
    // size: start where that proportion puts the answer, then step to the largest size
    // that fits. Where it starts changes how many sizes are tried, never the result.
    int pixels = height;
    const Proportion seen = LastProportion();
    if (seen.pixels > 0 && seen.cell > 0)
        pixels = std::clamp(static_cast<int>((static_cast<long long>(height) * seen.pixels + seen.cell / 2) / seen.cell),
                            1, height);
    int cell = cellAt(pixels);
    while (pixels > 1 && cell > height) cell = cellAt(--pixels);
    while (pixels < height) {
        const int larger = cellAt(pixels + 1);
        if (larger > height) break;
        ++pixels;
        cell = larger;
    }
    font.setPixelSize(pixels);
    Remember(pixels, cell);
}

}  // namespace hushline::ui

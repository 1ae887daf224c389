// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/FontHeight.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <climits>
#include <map>
#include <mutex>
#include <utility>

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
// The answers already found, by the font without its size and the cell height: the
// dialogs ask for the same few fonts again and again (every button of a row, every list
// header), and the font files do not change while the program runs.
std::map<std::pair<QString, int>, int> g_found;

// The font as it would be with any size: what the answer depends on.
QString SizeFreeKey(const QFont& font) {
    QFont sizeless = font;
    sizeless.setPixelSize(1);
    return sizeless.key() + QLatin1Char(',') + QString::number(static_cast<int>(font.hintingPreference()));
}

int Found(const std::pair<QString, int>& key) {
    const std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_found.find(key);
    return it == g_found.end() ? 0 : it->second;
}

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

void Remember(const std::pair<QString, int>& key, int pixels, int cell) {
    if (pixels <= 0 || cell <= 0) return;
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_last = {pixels, cell};
    g_found[key] = pixels;
}

}  // namespace

void FontHeight::Apply(QFont& font, int height) {
    if (height == 0) return;
    if (height < 0) {
        font.setPixelSize(height == INT_MIN ? INT_MAX : -height);
        return;
    }
    const std::pair<QString, int> key{SizeFreeKey(font), height};
    if (const int known = Found(key); known > 0) {
        font.setPixelSize(known);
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
    Remember(key, pixels, cell);
}

}  // namespace hushline::ui
